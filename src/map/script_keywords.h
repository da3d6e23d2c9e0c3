#pragma once
// The words of script lines (event command 355 and its 655 continuations) and of the text
// conditions of the conditional branch. Content, the sample game and the tests all spell them
// through these names. Matching is by exact, case-sensitive prefix or equality.
//
// A script block is the text of one 355 command and its 655 continuations, each ended by
// kBlockSeparator. Only lines that begin with kMarker run; kLongMarker is accepted for it. After
// the marker (and kTrimSet characters) comes the keyword, then its arguments:
//   #do quest start(Lost ring,1,0)
//   #do tile 12 40 41
// A block that begins with kWholeBlock is one line, however many commands it spans.
#include <string_view>

namespace ScriptKeywords {

// --- Blocks and lines ---
inline constexpr std::string_view kBlockSeparator = "\n";
inline constexpr std::string_view kWholeBlock = "#whole ";
inline constexpr std::string_view kMarker = "#do ";  // four characters
inline constexpr std::string_view kLongMarker = "#script ";
inline constexpr std::string_view kTrimSet = " \t\r";

// Tested on the raw marked line, before it is normalised.
inline constexpr std::string_view kSkillShop = "#do skill shop";
inline constexpr std::string_view kRandomItemReset = "#do random item reset";
inline constexpr std::string_view kRandomItemDraw = "#do random item draw";

// --- Patterns ---
// One integer; parse_int_params returns every match.
inline constexpr std::string_view kIntegerPattern = R"(-?\d+)";
// The two-integer commands (item maximum, achievements) read whole numbers standing alone.
inline constexpr std::string_view kPairPattern = R"(\b\d+\b)";

// --- Group 1 (at most one fires) ---
inline constexpr std::string_view kAutolight = "autolight ";
inline constexpr std::string_view kLighting = "lighting ";
inline constexpr std::string_view kDepth = "depth";
inline constexpr std::string_view kDepthValue = "depth ";

// --- Group 2 (at most one fires) ---
inline constexpr std::string_view kCheckpoint = "checkpoint";
inline constexpr std::string_view kObserveSwitch = "observe switch";
inline constexpr std::string_view kObserveVariable = "observe variable";
inline constexpr std::string_view kTile = "tile ";

// --- Group 3 (the first match fires), in testing order ---
inline constexpr std::string_view kItemLimit = "item limit";
inline constexpr std::string_view kLevelResults = "level results";
inline constexpr std::string_view kCameraBounds = "camera bounds";
inline constexpr std::string_view kStopEvents = "stop events";
inline constexpr std::string_view kRememberPosition = "remember position";
inline constexpr std::string_view kGiveDrawnItem = "give drawn item";
inline constexpr std::string_view kSpendLevelUp = "spend level up";
inline constexpr std::string_view kRefillClasses = "refill classes";
inline constexpr std::string_view kStoreItemLimit = "store item limit";
inline constexpr std::string_view kClassLevel = "class level";
inline constexpr std::string_view kClassChange = "class change";
inline constexpr std::string_view kPublishRecord = "publish record";
inline constexpr std::string_view kSavePointCopies = "save point copies";
inline constexpr std::string_view kTempLeader = "temp leader";
inline constexpr std::string_view kRestoreLeader = "restore leader";
inline constexpr std::string_view kSmallestMarker = "smallest marker";
// particles <events> <generator> <particle>: names lower-cased, or numbers.
inline constexpr std::string_view kParticles = "particles ";
inline constexpr std::string_view kParticlePattern = R"(^particles\s+(\S+)\s+(\S+)\s+(\S+))";
inline constexpr std::string_view kNoParticles = "no particles ";
inline constexpr std::string_view kNoParticlesPattern = R"(^no particles\s+(\S+))";
inline constexpr std::string_view kChooseOpponent = "choose opponent";
inline constexpr std::string_view kLadder = "ladder";
// mail <sender> <text code>
inline constexpr std::string_view kMail = "mail ";
inline constexpr std::string_view kMailPattern = R"(^mail\s+(\S+)\s+(\S+))";
inline constexpr std::string_view kInterface = "interface";
inline constexpr std::string_view kArena = "arena";
inline constexpr std::string_view kLoadSave = "load save";
inline constexpr std::string_view kLearnSkill = "learn skill(";
inline constexpr std::string_view kAchievementStep = "achievement step";
inline constexpr std::string_view kAchievementByVariable = "achievement by variable";
inline constexpr std::string_view kAchievementEpisode = "achievement episode";
inline constexpr std::string_view kNoEffect = "pass";
inline constexpr std::string_view kOpenUrl = "open url(";
inline constexpr std::string_view kRateGame = "rate game";
inline constexpr std::string_view kHideEnemy = "hide enemy";
inline constexpr std::string_view kQuestStart = "quest start(";
inline constexpr std::string_view kQuestStep = "quest step(";
inline constexpr std::string_view kQuestEnd = "quest end(";
inline constexpr std::string_view kQuestClear = "quest clear(";
inline constexpr std::string_view kReserved = "reserved";
// Opens the chat room of the player's language.
inline constexpr std::string_view kChat = "chat";
// The mail page, and a refresh of the friends' public records (their signs and shared values).
inline constexpr std::string_view kMailbox = "mailbox";
inline constexpr std::string_view kRefreshFriends = "refresh friends";
// Ranked battles: starts the battle the opponent choice prepared.
inline constexpr std::string_view kRankedBattle = "ranked battle";
// Ends the argument list of the keywords that open one with '('.
inline constexpr std::string_view kClose = ")";

// --- Script services ---
// The text key of a quest step: name, step id, extra number.
inline constexpr std::string_view kQuestStepKey = "quest.{0}.{1}.{2}";
// Skill shop names: [Fire Ball] [Heal], or [all] for every skill.
inline constexpr std::string_view kShopJoin = " ";
inline constexpr std::string_view kShopOpen = "[";
inline constexpr std::string_view kShopClose = "]";
inline constexpr std::string_view kShopAllSkills = "all";
inline constexpr std::string_view kUnknownSkillName = "Unknown skill";
inline constexpr std::string_view kUnknownSkillText = "?";
// Event finders: a number, this word, or an event name (lower-cased).
inline constexpr std::string_view kThisEvent = "this";

// Automatic light settings (after kAutolight or kLighting).
inline constexpr std::string_view kLightOn = "on";
inline constexpr std::string_view kLightEnable = "enable";
inline constexpr std::string_view kLightOff = "off";
inline constexpr std::string_view kLightDisable = "disable";
inline constexpr std::string_view kLightColor = "color";        // color r g b a
inline constexpr std::string_view kAmbientColor = "ambient";    // ambient r g b a
inline constexpr std::string_view kObstaclesWalls = "walls";    // obstacle mode 1
inline constexpr std::string_view kObstaclesNone = "no walls";  // obstacle mode 0
inline constexpr std::string_view kObstaclesMarked = "marked";  // obstacle mode 2
inline constexpr std::string_view kPlayerLightOn = "torch on";
inline constexpr std::string_view kPlayerLightOff = "torch off";
inline constexpr std::string_view kModeOn = "mode 1";
inline constexpr std::string_view kModeOff = "mode 0";

// --- Text conditions of the conditional branch ---
inline constexpr std::string_view kNot = "!";
inline constexpr std::string_view kItemFull = "item full";
inline constexpr std::string_view kOnlineBattle = "online battle";
inline constexpr std::string_view kSameLine = "same line";
inline constexpr std::string_view kSeesPlayer = "sees player";
inline constexpr std::string_view kTrue = "true";
inline constexpr std::string_view kAlways = "always";
inline constexpr std::string_view kYes = "yes";
inline constexpr std::string_view kInputMode2 = "input 2";
inline constexpr std::string_view kInputMode1 = "input 1";
inline constexpr std::string_view kInputTouch = "input touch";  // mode 4

}  // namespace ScriptKeywords
