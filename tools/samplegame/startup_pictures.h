#pragma once
// The pictures of the start-up screens, in the system folder:
//   startup_logo, startup_frame   a backdrop and a frame behind the title, 360 x 160
//   startup_tile                  96 x 96 tile of the scrolling background, a faint diamond
//   startup_title_1..4            the title in four layers (shadow, plate, text bar, gleam)
//   startup_emblem_0..3           four 40 x 40 emblems below the title
//   startup_studio                the studio sign the intro opens with, 240 x 64
//   startup_class_1..4            one 96 x 160 figure per default class
//   flag_en, flag_it, flag_es     the language choice's flags, 144 x 96
#include <string>

namespace samplegame {

// Throws std::runtime_error when a file cannot be written.
void WriteStartupPictures(const std::string& content_root);

}  // namespace samplegame
