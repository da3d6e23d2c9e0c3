#pragma once
// The window skin of the sample game: one 128 x 128 picture that every window reads its frame,
// cursor, arrows and small controls from. Regions (x, y, width, height):
//   scrollbar      top end (0, 0, 9, 9), track (0, 12, 9, 3), thumb top cap (0, 18, 9, 3),
//                  thumb body (0, 21, 9, 3), thumb bottom cap (0, 24, 9, 3), bottom end (0, 27, 9, 9)
//   touch hints    finger (20, 0, 10, 16), mouse (32, 0, 10, 16)
//   toggles        tick / toggle on (19, 19, 14, 16) holding the tick mark (20, 19, 13, 13),
//                  toggle off (33, 19, 14, 16)
//   frame          (64, 0, 64, 64), nine-slice border 12; its unused centre holds the arrows:
//                  up (88, 16, 16, 8), down (88, 40, 16, 8), right (103, 24, 8, 16),
//                  extended right (102, 24, 16, 16)
//   cursor         (64, 64, 32, 32), nine-slice border 6
//   pause sign     four 14 x 14 frames at (97, 65), (113, 65), (97, 81), (113, 81)
//   background     (0, 64, 64, 64), a swatch of the default window gradient with a light pattern
//   text palette   (64, 96, 64, 32): 32 cells of 8 x 8, colour n at (64 + 8 (n mod 8), 96 + 8 (n / 8))
// The windows build their background gradient from the options' colours and their text colours
// from their own table; the background swatch and the palette cells show the same colours.

namespace samplegame {

class Canvas;

Canvas DrawWindowSkin();

}  // namespace samplegame
