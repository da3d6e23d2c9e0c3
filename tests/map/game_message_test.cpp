/*
 * Follows message text from its raw form to the lines the window shows: dictionary keys and escape
 * codes are replaced by process_line, and long lines are wrapped by their measured width when
 * texts are added. Around that it checks how choices share the four lines with the text and what
 * the written record keeps. Processing can also change the message itself, as an item notice moves
 * it to position 4, so tests set the position before they check it. The event texts and item
 * tables are shared by the whole program, and the tests that fill them empty them again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/message_fixture.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "state/game_variables.h"
#include "util/local_dictionary.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

using namespace std::string_literals;

class GameMessageTest : public MessageTest {};

TEST_F(GameMessageTest, ClearKeepsTheNextFaceAndTheRecordKeepsEverythingButTheText) {
  Game_Message& m = model();
  // A start of 99 means that there are no choices, and position 2 is the default. Clear has to
  // bring both back.
  EXPECT_EQ(m.choice_start, 99);
  EXPECT_EQ(m.position, 2);
  EXPECT_FALSE(m.get_busy());
  m.next_face_name = "hero";
  m.next_face_index = 3;
  m.background = 1;
  m.position = 0;
  m.add_texts("Hello");
  ASSERT_TRUE(m.setup_choices({"Yes", "No"}, 2, nullptr));

  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  m.binary_write(writer);
  // Writing left the stream at its end, so it has to go back to the start before it is read.
  stream.SetPosition(0);
  Common::BinaryReader reader(stream);
  Game_Message loaded;
  // Reading must also drop text that the target already held, or the loaded message would still
  // count as busy.
  loaded.add_texts("left over");
  loaded.binary_read(reader);
  EXPECT_EQ(loaded.next_face_name, "hero");
  EXPECT_EQ(loaded.next_face_index, 3);
  EXPECT_EQ(loaded.background, 1);
  EXPECT_EQ(loaded.position, 0);
  EXPECT_EQ(loaded.choice_start, 1);
  EXPECT_EQ(loaded.choice_count, 2);
  EXPECT_EQ(loaded.choice_cancel_type, 2);
  EXPECT_FALSE(loaded.get_busy());

  m.Clear();
  EXPECT_EQ(m.choice_start, 99);
  EXPECT_EQ(m.position, 2);
  // The face is set ahead of the message it belongs to, so Clear must not take it away with the
  // rest.
  EXPECT_EQ(m.next_face_name, "hero");
  EXPECT_FALSE(m.get_busy());
}

TEST_F(GameMessageTest, ChoicesFitTheFourLinesAndEmptyLinesCountOnlyForAppending) {
  Game_Message& m = model();
  m.text_lines = {"a", "b", "c"};
  // Three lines and two choices make five, one too many. The call refuses and leaves both the
  // start and the lines as they were.
  EXPECT_FALSE(m.setup_choices({"Yes", "No"}, 0, nullptr));
  EXPECT_EQ(m.choice_start, 99);
  EXPECT_EQ(m.text_lines.size(), 3u);
  EXPECT_TRUE(m.can_append_choices(1));
  EXPECT_FALSE(m.can_append_choices(2));
  // Two display lines in one entry, and an empty entry.
  m.text_lines = {"a\0b"s, ""};
  // The zero byte splits the first entry into two display lines, and the s suffix keeps the
  // literal from ending there. Appending counts the empty entry as well: 2 + 1 + 2 = 5, too many.
  // Setting up choices leaves it out: 2 + 2 = 4, which fits.
  EXPECT_FALSE(m.can_append_choices(2));
  EXPECT_TRUE(m.setup_choices({"Yes", "No"}, 0, nullptr));
  EXPECT_EQ(m.choice_start, 2);
  // The window shows the empty entry as a blank row, so the choices stand one row lower.
  EXPECT_EQ(m.first_choice_entry(), 2u);
  EXPECT_EQ(m.choice_row(), 3);
}

TEST_F(GameMessageTest, AChoiceCallbackRunsOnce) {
  int calls = 0, chosen = -1;
  model().add_choice_proc([&](int32_t i) {
    ++calls;
    chosen = i;
  });
  model().fireChoiceProc(1);
  // The first call used the callback up, so this one does nothing and the chosen index stays 1.
  model().fireChoiceProc(0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(chosen, 1);
}

TEST_F(GameMessageTest, EscapeCodesBecomeControlCharacters) {
  // The variable codes read this shared object, so it has to exist before any line is processed.
  Globals::game_variables = std::make_shared<Game_Variables>();
  Globals::game_variables->set_Item(5, 42);
  const struct {
    std::string text, expected;
  } cases[] = {
      {"\\c[3]A", "\x01" "03A"},
      {"\\i[12]", "\x09" "0012"},
      {"\\I[7,faces]", "\x10" "0007faces           "},
      {"\\r[6]", "\x02" "0006"},
      {"x\\v[5]y<v5>", "x42y42"},
      {"\\a[1]", "???"},
      {"\\.\\|\\!\\>\\<\\^", "\x03\x04\x05\x06\x07\x08"},
      {"tab\there", "tab here"},
  };
  for (const auto& c : cases) {
    const auto lines = model().process_line(c.text);
    ASSERT_EQ(lines.size(), 1u) << c.text;
    EXPECT_EQ(lines[0], c.expected) << c.text;
  }
  // A line break of the text makes two lines; a notice prefix makes the bubble layout.
  EXPECT_EQ(model().process_line("one\ntwo"), (std::vector<std::string>{"one", "two"}));
  model().process_line("\\@>Found it");
  EXPECT_EQ(model().position, 4);
}

TEST_F(GameMessageTest, ADictionaryKeyGivesItsLinesAndBecomesTheNewestKey) {
  Game_Message::event_texts["greeting"] = {"Hello", "there"};
  EXPECT_EQ(model().process_line("greeting"), (std::vector<std::string>{"Hello", "there"}));
  // Stops the test before back() is called on an empty list.
  ASSERT_FALSE(Game_Message::recent_text_keys.empty());
  EXPECT_EQ(Game_Message::recent_text_keys.items().back(), "greeting");
  Game_Message::event_texts.clear();
}

TEST_F(GameMessageTest, AKeyMissingInTheLanguageShowsTheDefaultLanguagesTextAndAKeyMissingEverywhereItsWords) {
  Common::LocalDictionary current, fallback;
  current["lamp_lit"] = {"La lampada è accesa."};
  fallback["lamp_lit"] = {"The lamp is lit."};
  fallback["door_shut"] = {"The door is shut."};
  Game_Message::set_event_texts(current, fallback);
  // The key without any text shows its own words: underscores become blanks and the first letter a
  // capital. The last case has an underscore too, but its blanks keep it from being taken for a
  // key.
  const struct {
    std::string text;
    std::vector<std::string> shown;
    bool reported;
  } cases[] = {
      {"lamp_lit", {"La lampada è accesa."}, false},
      {"door_shut", {"The door is shut."}, true},         // the default language's text
      {"well_is_dry", {"Well is dry"}, true},             // no text anywhere: its words
      {"Just words_here and there", {"Just words_here and there"}, false},  // no key
  };
  for (const auto& c : cases) {
    // Each text is processed twice. The lines must be the same both times, while the report must
    // not come again.
    for (int time = 0; time < 2; ++time) {
      testing::internal::CaptureStderr();
      EXPECT_EQ(model().process_line(c.text), c.shown) << c.text;
      const std::string report = testing::internal::GetCapturedStderr();
      // Reported the first time only.
      EXPECT_EQ(report.find(c.text) != std::string::npos, c.reported && time == 0) << c.text << ": " << report;
    }
  }
  // Two empty dictionaries undo the shared texts, so later tests do not find these keys.
  Game_Message::set_event_texts({}, {});
}

TEST_F(GameMessageTest, AMarkedPhraseStaysOnOneLineAndShowsWithBlanks) {
  const std::string lead(40, 'i');
  const std::string phrase = "~the_Old_Mine_of_Brookvale";
  std::string text = lead;
  while (Game_Message::MeasureLine(text + " " + phrase) <= 480) text += " i";
  const auto lines = Game_Message::Fit_text_to_width(480, {text + " " + phrase + " today"});
  // The lead was lengthened until the phrase no longer fitted behind it. The break must come
  // before the whole phrase and not at one of its underscores; the mark disappears, and "today"
  // still fits on the second line.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], text);
  EXPECT_EQ(lines[1], "the Old Mine of Brookvale today");
  // On a line that fits, too.
  EXPECT_EQ(Game_Message::Fit_text_to_width(480, {"Into ~Old_Mine."}), std::vector<std::string>{"Into Old Mine."});
}

TEST_F(GameMessageTest, LongTextsWrapToTheBoxWithTheGameFont) {
  const std::string sentence =
      "The old lighthouse keeper said the storm would pass before dawn, but nobody in the village believed him";
  // If the font made the sentence fit, the wrapping checks below would prove nothing.
  ASSERT_GT(Game_Message::MeasureLine(sentence), 480);
  // Wrapped at 480 without a face, 384 with one, not at all in the bubble.
  const struct {
    std::string face;
    int32_t position, width;
  } cases[] = {{"", 2, 480}, {"hero", 2, 384}, {"", 4, 0}};
  for (const auto& c : cases) {
    // A new message for each case, since added texts pile up. The face and position must be set
    // before add_texts, because the lines are wrapped at that moment.
    Game_Message m;
    m.next_face_name = c.face;
    m.position = c.position;
    m.add_texts(sentence);
    if (c.width == 0) {
      EXPECT_EQ(m.text_lines, std::vector<std::string>{sentence});
      continue;
    }
    ASSERT_GE(m.text_lines.size(), 2u);
    std::string joined;
    for (const auto& line : m.text_lines) {
      EXPECT_LE(Game_Message::MeasureLine(line), c.width) << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    // Joining the lines with single blanks gives the sentence back, so each break replaced exactly
    // one blank and no word was lost.
    EXPECT_EQ(joined, sentence);
  }
  // One word wider than the box is cut where the box ends; the rest, marked as continued, goes on
  // the next lines.
  const std::string word(80, 'W');
  const auto lines = Game_Message::Fit_text_to_width(480, {word});
  ASSERT_GE(lines.size(), 2u);
  std::string letters;
  for (const auto& line : lines) {
    EXPECT_LE(Game_Message::MeasureLine(line), 480) << line;
    // Only the letters of the word are collected, which leaves out the continuation marks. All 80
    // must be there in the end.
    for (char c : line) letters += c == 'W' ? "W" : "";
  }
  EXPECT_EQ(letters, word);
  EXPECT_EQ(lines.back().back(), '-');
}

class GameMessageItemsTest : public GameMessageTest {
 protected:
  void SetUp() override {
    GameMessageTest::SetUp();
    auto potion = std::make_unique<RPG::Item>("Potion", 21);
    potion->id = 1;
    potion->description = "Restores 50 HP.";
    Globals::data_items.push_back(std::move(potion));
    auto sword = std::make_unique<RPG::Weapon>();
    sword->id = 1;
    sword->name = "Sword";
    sword->icon_index = 30;
    Globals::data_weapons.push_back(std::move(sword));
  }
  // The tables are shared by all tests, so everything set here or in a test is emptied before the
  // base class takes down its own part.
  void TearDown() override {
    Globals::data_items.clear();
    Globals::data_weapons.clear();
    Globals::item_dictionary.reset();
    Globals::item_dictionary_base.reset();
    Globals::item_base_names.clear();
    GameMessageTest::TearDown();
  }
};

TEST_F(GameMessageItemsTest, RecordEscapesNameTheRecordOrItsKindAndId) {
  // \k gives the letter of the kind and the id, \it the name, and \IT puts the icon in front, 0030
  // for the sword's 30. A second number in brackets picks the description. Without a record the
  // kind and id remain, so weapon 4 becomes 2:4.
  const struct {
    std::string text, expected;
  } cases[] = {
      {"\\k[2,7] \\k[1,7] \\k[3,7]", "W-7 I-7 A-7"},
      {"\\it[1,1] and \\it[2,1]", "Potion and Sword"},
      {"\\IT[2,1]", "\x09" "0030Sword"},
      {"A [item 1] or [item 1 1]", "A Potion or Restores 50 HP."},
      {"\\it[1,9] [weapon 4]", "1:9 2:4"},
  };
  for (const auto& c : cases) {
    const auto lines = model().process_line(c.text);
    ASSERT_EQ(lines.size(), 1u) << c.text;
    EXPECT_EQ(lines[0], c.expected) << c.text;
  }
  // The first line may open with a bracketed kind word of its own; later lines may not.
  EXPECT_EQ(model().process_line("[item 1] found\n[item 1] again"),
            (std::vector<std::string>{"[item 1] found", "Potion again"}));
}

TEST_F(GameMessageItemsTest, AnItemNoticeBecomesAHeaderAndTheIconedNameInTheBubble) {
  auto texts = std::make_shared<Common::LocalDictionary>();
  (*texts)["item_1"] = {"Pozione"};
  (*texts)["weapon_1"] = {"Spada"};
  auto reference = std::make_shared<Common::LocalDictionary>();
  (*reference)["item_1"] = {"Potion"};
  (*reference)["weapon_1"] = {"Sword"};
  Globals::item_dictionary = texts;
  Globals::item_dictionary_base = reference;
  // The entry is found by the reference name in lower case, not by the name shown: item_1 leads to
  // "Potion", then to "potion", whose last number 21 becomes the icon 0021. The shown name
  // "Pozione" comes from the other dictionary.
  Globals::item_base_names["potion"] = {0, 1, 21};
  // Equipment: packed value 215 is rarity 2 (colour 2) of class 2; no class table here.
  Globals::item_base_names["sword"] = {1, 215, 30};
  model().position = 2;
  EXPECT_EQ(model().process_line("item_1 x"), (std::vector<std::string>{Vocab::item_found_1,
                                                                        "\x09" "0021Pozione" + Vocab::item_found_2}));
  EXPECT_EQ(model().position, 4);
  // The colour code 02 stands before the name and 00 after it, so the words that follow are back
  // in colour 0.
  EXPECT_EQ(model().process_line("weapon_1"),
            (std::vector<std::string>{Vocab::item_found_1,
                                      "\x09" "0030\x01" "02Spada\x01" "00" + Vocab::item_found_2}));
  // A key the item tables do not know stays as it is.
  model().position = 2;
  EXPECT_EQ(model().process_line("item_9 x"), std::vector<std::string>{"item_9 x"});
  // The notices above had left the position at 4. It was set back to 2 so that this check can tell
  // whether an unknown key moves the message.
  EXPECT_EQ(model().position, 2);
}
