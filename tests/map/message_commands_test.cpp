// Messages, choices and number input run by the interpreter through the real message window and
// font, answered with the keyboard.
#include <memory>

#include "../ui/message_fixture.h"
#include "interpreter_fixture.h"
#include "map/game_event.h"
#include "map/game_map.h"
#include "map_fixture.h"
#include "state/game_switches.h"
#include "state/game_temp.h"
#include "state/game_variables.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/local_dictionary.h"
#include "util/memory_stream.h"

namespace interpreter_test {
namespace {

using platform::Keys;

// Runs short command lists through an interpreter and the real message window, then checks the
// message model, the window and the branches taken. The small builders make the commands, and
// Count commands mark the places the interpreter reached. Run updates the interpreter before the
// window, so a new text reaches the window in the same frame. UntilInput and Press are built on
// Run, while some tests update an interpreter or the window alone to control who acts first. They
// all meet in the one message model held by Globals.
RPG::EventCommand Show(int32_t indent = 0) {
  return Cmd(101, indent, {std::string("faces"), int32_t{1}, int32_t{0}, int32_t{2}});
}
RPG::EventCommand MessageLine(const std::string& text, int32_t indent = 0) { return Cmd(401, indent, {text}); }
// The second value says what cancelling does. With two choices, 5 leads to the separate branch of
// command 403.
RPG::EventCommand Choices(std::vector<std::string> choices, int32_t cancel_type, int32_t indent = 0) {
  return Cmd(102, indent, {std::move(choices), cancel_type});
}
// The commands of a branch follow one indent deeper, as in When(0), Count(0, 1), and are passed
// over when another choice was made.
RPG::EventCommand When(int32_t choice, int32_t indent = 0) { return Cmd(402, indent, {choice}); }

class MessageCommandsTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    Globals::game_temp = std::make_shared<Game_Temp>();
    Globals::game_switches = std::make_shared<Game_Switches>();
    Globals::game_variables = std::make_shared<Game_Variables>();
    Globals::game_map = std::make_shared<Game_Map>();
    InsightsPool::Reset();
    window = MakeWindow();
  }
  void TearDown() override {
    // The window goes first, in the reverse order of SetUp, so it no longer exists when the state
    // objects are released.
    window.reset();
    Globals::game_map.reset();
    Globals::game_variables.reset();
    Globals::game_switches.reset();
    Globals::game_temp.reset();
    Globals::game_message.reset();
    InsightsPool::Reset();
    MessageTest::TearDown();
  }

  // Frames of the map scene: the interpreter first, then the window.
  void Run(int n = 1) {
    for (int i = 0; i < n; ++i) {
      interpreter.update();
      Frame(*window);
    }
  }
  // Runs until the window waits for the player (a page typed out or choices up).
  void UntilInput(int limit = 600) {
    // Reaching the limit is not reported here, so tests check afterwards that the window is in the
    // state they need.
    for (int i = 0; i < limit && !window->pause && !window->active && !window->number_active; ++i) Run();
    Run(12);  // the window ignores input for a few frames after typing
  }
  // Press and release fall in separate frames, and the interpreter runs in both, so it can go on
  // as soon as the message is answered.
  void Press(Keys key) {
    Key(key, true);
    Run();
    Key(key, false);
    Run();
  }

  std::unique_ptr<Window_Message> window;
  Game_Interpreter interpreter;
  Counters counters;
};

TEST_F(MessageCommandsTest, TwoLinesAndTwoChoicesShareOneBoxAndTheChoiceMadePicksItsBranch) {
  interpreter.setup(List({Show(), MessageLine("The road is long."), MessageLine("Will you go?"),
                          Choices({"Yes", "No"}, 0), When(0), Count(0, 1), When(1), Count(1, 1), Count(2)}));
  UntilInput();
  ASSERT_TRUE(window->active);
  EXPECT_EQ(model().text_lines.size(), 4u);
  // The two text lines take places 0 and 1, so the choices start at 2 and the box holds four
  // lines.
  EXPECT_EQ(model().choice_start, 2);
  EXPECT_EQ(model().face_name, "faces");
  EXPECT_TRUE(interpreter.message_waiting);
  Press(Keys::Down);
  Press(Keys::Enter);
  Run(3);
  // Down moves from Yes to No, so count 0 is passed over, count 1 runs in the chosen branch and
  // count 2 runs after the branches.
  EXPECT_EQ(counters.all(), (std::vector<int>{0, 1, 1, 0}));
  EXPECT_FALSE(interpreter.running());
  EXPECT_TRUE(interpreter.branch_results.empty());
}

TEST_F(MessageCommandsTest, ThreeLinesPutTheChoicesInASecondBoxAndCancelPicksTheCancelBranch) {
  interpreter.setup(List({Show(), MessageLine("One."), MessageLine("Two."), MessageLine("Three."),
                          Choices({"Left", "Right"}, 5), When(0), Count(0, 1), When(1), Count(1, 1), Cmd(403),
                          Count(2, 1), Count(3)}));
  UntilInput();
  EXPECT_TRUE(window->pause);
  // Three lines and two choices would make five, one more than fits in a box, so the text is shown
  // alone first and waits for a key.
  EXPECT_EQ(model().text_lines.size(), 3u);
  EXPECT_EQ(model().choice_start, Game_Message::kNoChoices);
  Press(Keys::Enter);
  UntilInput();
  ASSERT_TRUE(window->active);
  EXPECT_EQ(model().choice_start, 0);
  EXPECT_EQ(model().text_lines.size(), 2u);
  Press(Keys::Escape);
  Run(3);
  // Escape runs the 403 branch with count 2, then count 3 after it; neither choice's branch is
  // entered.
  EXPECT_EQ(counters.all(), (std::vector<int>{0, 0, 1, 1}));
}

TEST_F(MessageCommandsTest, MoreThanFourChoicesShowTheFirstFourAndAreReported) {
  interpreter.setup(List({Choices({"a", "b", "c", "d", "e"}, 0), When(3), Count(3, 1), Count(0)}));
  UntilInput();
  ASSERT_TRUE(window->active);
  EXPECT_EQ(model().choice_count, 4);
  EXPECT_EQ(TakeReports(), 1);
  for (int i = 0; i < 3; ++i) {
    Press(Keys::Down);
    Run(20);  // held moves repeat only after a pause
  }
  // Three moves down from index 0 reach 3, the last choice kept; the fifth was dropped and
  // reported once.
  EXPECT_EQ(window->get_index(), 3);
  Press(Keys::Enter);
  Run(3);
  EXPECT_EQ(counters.all(), (std::vector<int>{1, 0, 0, 1}));
}

TEST_F(MessageCommandsTest, ANumberInputJoinsTheTextStoresTheEnteredNumberAndAloneIsNotWaitedFor) {
  interpreter.setup(List({Show(), MessageLine("How many?"), Cmd(103, 0, {int32_t{7}, int32_t{3}}), Count(0),
                          Cmd(103, 0, {int32_t{8}, int32_t{2}}), Count(1)}));
  Run();
  EXPECT_EQ(model().number_variable_id, 7);
  EXPECT_EQ(model().number_digits, 3);
  // Index 3 is the Count after the input command: the interpreter has taken in the text and the
  // number input together and now waits before counting.
  EXPECT_EQ(interpreter.index, 3);
  EXPECT_TRUE(interpreter.message_waiting);
  // The window offers the number under the text: Up turns the last digit, Left moves to the one
  // before, and Enter stores the number in the variable and ends the message.
  Globals::game_variables->set_Item(7, 25);
  UntilInput();
  ASSERT_TRUE(window->number_active);
  EXPECT_EQ(window->number_value, 25);
  Press(Keys::Up);
  Run(20);
  Press(Keys::Left);
  Run(20);
  Press(Keys::Down);
  Run(20);
  // 25 is offered as 025. Up makes the last digit 6, Left goes to the tens, and Down turns the 2
  // into 1, which gives 016.
  EXPECT_EQ(window->number_value, 16);
  Press(Keys::Enter);
  Run(3);
  EXPECT_EQ(Globals::game_variables->get_Item(7), 16);
  // Count 1 is reached although the second number input was never answered, since no text comes
  // before it.
  EXPECT_EQ(counters.all(), (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(model().number_variable_id, 0);
  EXPECT_FALSE(interpreter.running());
}

TEST_F(MessageCommandsTest, AMessageWaitsWhileAnotherInterpretersMessageIsShown) {
  Game_Interpreter other;
  other.setup(List({Show(), MessageLine("First.")}));
  // This message has position 0 and the other one 2, so the position also shows whose command
  // filled the model.
  interpreter.setup(
      List({Cmd(101, 0, {std::string(), int32_t{0}, int32_t{1}, int32_t{0}}), MessageLine("Second."), Count(0)}));
  other.update();
  Run(3);
  EXPECT_EQ(model().text_lines, std::vector<std::string>{"First."});
  EXPECT_EQ(model().position, 2);
  // The waiting interpreter has not moved past its first command, so it can show its message later
  // without losing a line.
  EXPECT_EQ(interpreter.index, 0);
  UntilInput();
  Press(Keys::Enter);
  // Run does not update this interpreter, so it needs a call of its own to notice that its message
  // has ended.
  other.update();
  EXPECT_FALSE(other.running());
  UntilInput();
  EXPECT_EQ(model().text_lines, std::vector<std::string>{"Second."});
  EXPECT_EQ(model().position, 0);
  Press(Keys::Enter);
  Run();
  EXPECT_EQ(counters[0], 1);
}

TEST_F(MessageCommandsTest, AnInterpreterGoneWhileItsChoiceIsOpenIsNotCalledBack) {
  auto doomed = std::make_unique<Game_Interpreter>();
  doomed->setup(List({Choices({"Yes", "No"}, 0), When(0), Count(0, 1)}));
  // One update hands the choices to the model; the interpreter is then destroyed while they are
  // still unanswered.
  doomed->update();
  doomed.reset();
  for (int i = 0; i < 200 && !window->active; ++i) Frame(*window);
  ASSERT_TRUE(window->active);
  Frame(*window, 12);
  // The answer has no interpreter left to go to. The window must still close the message and leave
  // the model free.
  Tap(*window, Keys::Enter);
  EXPECT_FALSE(model().get_busy());
}

TEST_F(MessageCommandsTest, AParallelEventSavedInTheMiddleOfAMessageComesBackWithItsBranchesAndNoText) {
  auto record = std::make_shared<RPG::Event>();
  record->id = 4;
  record->pages[0].trigger = 4;
  record->pages[0].list = *List({Show(), MessageLine("Pick."), Choices({"A", "B"}, 0), When(1), Count(1, 1)});
  Game_Event event(1, record);
  event.interpreter->setup(event.list, 4);
  event.interpreter->update();
  // A branch result is put in by hand, so there is a value whose survival can be checked after
  // loading.
  event.interpreter->branch_results[0] = 1;
  ASSERT_TRUE(model().get_busy());
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  // The event and the model go into one stream one after the other, and must be read back in the
  // same order.
  event.binary_write(writer);
  model().binary_write(writer);

  Common::MemoryStream input(stream.ToArray());
  Common::BinaryReader reader(input);
  Game_Event loaded;
  loaded.binary_read(reader);
  Game_Message loaded_model;
  loaded_model.binary_read(reader);
  ASSERT_NE(loaded.interpreter, nullptr);
  EXPECT_FALSE(loaded.interpreter->running());
  EXPECT_EQ(loaded.interpreter->branch_results.at(0), 1);
  EXPECT_FALSE(loaded_model.get_busy());
  // The one text line takes place 0, so the choices began at 1. This number is kept although the
  // loaded model is not busy.
  EXPECT_EQ(loaded_model.choice_start, 1);
  EXPECT_EQ(loaded_model.next_face_name, "faces");
}

TEST_F(MessageCommandsTest, AModelLoadedInTheMiddleOfAChoiceShowsTheNextTextAsAPlainMessage) {
  interpreter.setup(List({Show(), MessageLine("Pick."), Choices({"A", "B"}, 1)}));
  interpreter.update();
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  model().binary_write(writer);
  Common::MemoryStream input(stream.ToArray());
  Common::BinaryReader reader(input);
  Globals::game_message = std::make_shared<Game_Message>();
  model().binary_read(reader);
  ASSERT_EQ(model().choice_count, 2);

  // A text queued after the interpreter, as the map shows it, is the first message after the load.
  model().add_texts("Found a coin.");
  // Adding a text clears the choice fields left from the load; otherwise the window would offer
  // choices that belong to no running command.
  EXPECT_EQ(model().choice_start, Game_Message::kNoChoices);
  EXPECT_EQ(model().choice_cancel_type, 0);
  TypeAll(*window);
  EXPECT_TRUE(window->pause);
  EXPECT_FALSE(window->active);
  Tap(*window, Keys::Enter);
  EXPECT_FALSE(model().get_busy());
}

TEST_F(MessageCommandsTest, TheTownElderAsksWithAFaceAndThankYouFollowsTheFirstChoice) {
  const std::shared_ptr<RPG::Map> town = map_test::LoadSampleMap(map_test::kTown);
  // His lines are keys of the data texts, as the loading scene hands them over.
  Game_Message::set_event_texts(XnaExtensions::Content_Load_Binary1<Common::LocalDictionary>("lang/data_en"), {});
  // The list is copied out of the map's record, and 1 is the id of the event it came from.
  interpreter.setup(std::make_shared<const CommandList>(town->events.at(1).pages[0].list), 1);
  UntilInput();
  ASSERT_TRUE(window->active);
  EXPECT_EQ(model().face_name, "faces");
  EXPECT_EQ(model().text_lines, (std::vector<std::string>{"Welcome to Brookvale, travellers.",
                                                          "Will you help us with the mine?", "We will help",
                                                          "Not now"}));
  EXPECT_EQ(model().choice_start, 2);
  EXPECT_EQ(model().choice_count, 2);
  // The cursor starts on the first choice, so Enter alone accepts it.
  Press(Keys::Enter);
  UntilInput();
  EXPECT_EQ(model().text_lines, std::vector<std::string>{"Thank you. The guard will let you pass."});
  // The texts are set on the class and not on one model, so they are emptied here to keep them out
  // of later tests.
  Game_Message::set_event_texts({}, {});
}

}  // namespace
}  // namespace interpreter_test
