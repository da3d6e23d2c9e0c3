#pragma once
// The one dictionary of the game server's wire texts: paths, query and form keys, operation names,
// reply prefixes, patterns and literals. The game's client and the local server (tools/gameserver)
// both read them from here, so the two cannot drift. Header-only and free of the game library.
//
// Replies are plain text. A reply counts as a success when it starts with kSuccess; every failure
// starts with one of the failure prefixes below. Positional replies split on '-', '|', ';', ',',
// '#' and '~', so names and texts that the server stores never hold those characters (the server
// replaces them, see kNameForbidden).
#include <array>
#include <string_view>

namespace Wire {

// ---- Addresses -------------------------------------------------------------------------------
// A relative path without a file extension gets this suffix from the request layer.
inline constexpr std::string_view kScriptSuffix = ".api";
inline constexpr std::string_view kSchemePrefix = "http://";
inline constexpr std::string_view kSecureSchemePrefix = "https://";

inline constexpr std::string_view kPathPing = "ping";
inline constexpr std::string_view kPathAccount = "account";
inline constexpr std::string_view kPathRegistration = "register";
inline constexpr std::string_view kPathMail = "mail";
inline constexpr std::string_view kPathFeedback = "feedback";
inline constexpr std::string_view kPathFriends = "friends";
inline constexpr std::string_view kPathSocial = "social";
inline constexpr std::string_view kPathSaveTime = "savetime";
inline constexpr std::string_view kPathChat = "chat";
inline constexpr std::string_view kPathLadderInfo = "ladderinfo";
inline constexpr std::string_view kPathChangeLog = "changelog";
inline constexpr std::string_view kPathContentVersion = "contentversion";
// The ladder service: every ranked request, and the completion summary on its own path.
inline constexpr std::string_view kPathArena = "arena";
inline constexpr std::string_view kPathCompletion = "completion";
// The authorisation endpoint that signs blob-storage requests.
inline constexpr std::string_view kPathAuthorise = "authorise";
// The server-file storage of saves and public records, for a game set to keep them on the server
// instead of blob storage; uploads are multipart forms with one file field.
inline constexpr std::string_view kPathSaveFile = "savefile";
inline constexpr std::string_view kPathPublicFile = "publicfile";
inline constexpr std::string_view kUploadField = "file";
inline constexpr std::string_view kUploadContentType = "application/octet-stream";

// ---- Keys shared by several operations ----------------------------------------------------------
inline constexpr std::string_view kKeyToken = "token";
inline constexpr std::string_view kKeyOp = "op";
inline constexpr std::string_view kKeyCode = "code";          // registration code
inline constexpr std::string_view kKeyUser = "user";          // log-in, password reset
inline constexpr std::string_view kKeyPlayer = "player";      // registration, opponents, profile
inline constexpr std::string_view kKeyFriend = "friend";      // friend operations
inline constexpr std::string_view kKeyLanguage = "lang";      // both feedback operations
inline constexpr std::string_view kKeyVersion = "version";    // both feedback operations
inline constexpr std::string_view kKeySlot = "slot";          // both save-time operations
inline constexpr std::string_view kKeyChannel = "channel";    // both chat operations

// ---- Keys of one operation each --------------------------------------------------------------
inline constexpr std::string_view kKeyEmail = "email";            // registration, second value
inline constexpr std::string_view kKeyPassword = "password";      // log-in form
inline constexpr std::string_view kKeyMailSince = "since";        // mail list
inline constexpr std::string_view kKeyMailId = "mail";            // remove mail
inline constexpr std::string_view kKeyRecipient = "to";           // send mail
inline constexpr std::string_view kKeyTextCode = "text";          // send mail
inline constexpr std::string_view kKeyParameters = "params";      // send mail
inline constexpr std::string_view kKeyKind = "kind";              // send mail
inline constexpr std::string_view kKeyFeedbackId = "feedback";    // like
inline constexpr std::string_view kKeyFeedbackText = "message";   // new feedback
inline constexpr std::string_view kKeyListFirst = "page";         // feedback list, page number from 0
inline constexpr std::string_view kKeyListSecond = "size";        // feedback list, entries per page
inline constexpr std::string_view kKeyPublicName = "name";        // public game data
inline constexpr std::string_view kKeyLevel = "level";            // public game data
inline constexpr std::string_view kKeyClasses = "classes";        // public game data
inline constexpr std::string_view kKeyBattle = "battle";          // drop a problematic battle
inline constexpr std::string_view kKeyTable = "table";            // public table
inline constexpr std::string_view kKeyDigest = "digest";          // record save time
inline constexpr std::string_view kKeyChatText = "say";           // send chat
inline constexpr std::string_view kKeyChatSince = "after";        // read chat
inline constexpr std::string_view kKeyChangeLogPage = "page";     // change log (its own path)
inline constexpr std::string_view kKeyChangeLogLanguage = "lang";
inline constexpr std::string_view kKeyChangeLogLast = "last";
inline constexpr std::string_view kKeyContentSet = "set";         // content version
inline constexpr std::string_view kKeyContentChannel = "channel";
inline constexpr std::string_view kKeyAuthService = "service";    // authorisation
inline constexpr std::string_view kKeyAuthToken = "token";
inline constexpr std::string_view kKeyAuthStringToSign = "sts";

// Ladder service keys, in the order the requests send them after the client and the operation.
inline constexpr std::string_view kKeyClient = "client";
inline constexpr std::string_view kKeyArenaOp = "op";
inline constexpr std::string_view kKeyArenaName = "name";
inline constexpr std::string_view kKeyArenaStart = "start";
inline constexpr std::string_view kKeyArenaCount = "count";
inline constexpr std::string_view kKeyArenaLadder = "ladder";
inline constexpr std::string_view kKeyArenaLevel = "level";
inline constexpr std::string_view kKeyArenaGameVersion = "gv";
inline constexpr std::string_view kKeyArenaDataVersion = "dv";
inline constexpr std::string_view kKeyArenaIndex = "index";
inline constexpr std::string_view kKeyArenaBattle = "battle";
inline constexpr std::string_view kKeyArenaPercent = "percent";
inline constexpr std::string_view kKeyArenaPlatform = "platform";
inline constexpr std::string_view kKeyArenaFlags = "flags";
// Battle result form fields: the result word travels in the reply-text field.
inline constexpr std::string_view kFormResultWord = "reply";
inline constexpr std::string_view kFormResultName = "name";
inline constexpr std::string_view kFormResultOpponent = "opponent";
inline constexpr std::string_view kFormResultLevel = "level";

// ---- Operation names -----------------------------------------------------------------------
inline constexpr std::string_view kOpRegistrationData = "regdata";
inline constexpr std::string_view kOpRegister = "register";
inline constexpr std::string_view kOpLogin = "login";
inline constexpr std::string_view kOpLogout = "logout";
inline constexpr std::string_view kOpResetPassword = "reset";
inline constexpr std::string_view kOpMailList = "list";
inline constexpr std::string_view kOpMailRemove = "remove";
inline constexpr std::string_view kOpMailSend = "send";
inline constexpr std::string_view kOpFeedbackLike = "like";
inline constexpr std::string_view kOpFeedbackNew = "new";
inline constexpr std::string_view kOpFeedbackList = "list";
inline constexpr std::string_view kOpFriendsList = "list";
inline constexpr std::string_view kOpFriendAdd = "add";
inline constexpr std::string_view kOpFriendDeleteRequest = "withdraw";
inline constexpr std::string_view kOpFriendRefuseLock = "block";
inline constexpr std::string_view kOpFriendUnlock = "unblock";
inline constexpr std::string_view kOpFriendAccept = "accept";
inline constexpr std::string_view kOpFriendDecline = "decline";
inline constexpr std::string_view kOpFriendRemove = "remove";
inline constexpr std::string_view kOpSocialDetailed = "profile";
inline constexpr std::string_view kOpDropOpponents = "dropopponents";
inline constexpr std::string_view kOpPublicGameData = "publicdata";
inline constexpr std::string_view kOpDropBattle = "dropbattle";
inline constexpr std::string_view kOpPublicTable = "table";
inline constexpr std::string_view kOpSaveTimeGet = "get";
inline constexpr std::string_view kOpSaveTimeRecord = "record";
inline constexpr std::string_view kOpChatSend = "say";
inline constexpr std::string_view kOpChatReceive = "read";
// The file operations of the server-file storage mode (the game uses blob storage instead).
inline constexpr std::string_view kOpFileDownload = "download";
inline constexpr std::string_view kOpFileUpload = "upload";
// Ladder service.
inline constexpr std::string_view kOpRankData = "rankdata";
inline constexpr std::string_view kOpAddPoints = "addpoints";
inline constexpr std::string_view kOpLadderPage = "page";
inline constexpr std::string_view kOpLadderPageOf = "ladderpage";
inline constexpr std::string_view kOpOpponents = "opponents";
inline constexpr std::string_view kOpResetOpponents = "newopponents";
inline constexpr std::string_view kOpSelectOpponent = "select";
inline constexpr std::string_view kOpBattleResult = "result";
inline constexpr std::string_view kOpCompletion = "completion";
// The one service value the authorisation endpoint signs for.
inline constexpr std::string_view kAuthServiceBlob = "blob";

// ---- Reply prefixes and literals -----------------------------------------------------------------
// Eight characters: the profile and ladder-information parsers drop exactly that many.
inline constexpr std::string_view kSuccess = "SUCCESS:";
inline constexpr std::string_view kFailure = "ERROR:";            // a request the server could not serve
inline constexpr std::string_view kCredentialsError = "DENIED:";  // bad user, password or token
inline constexpr std::string_view kNotFound = "MISSING:";         // no such player, mail or battle
// Ladder pages carry no success prefix; a reply starting with one of these is a failure.
inline constexpr std::array<std::string_view, 3> kLadderFailurePrefixes = {kFailure, kCredentialsError, kNotFound};
// The generic failure literal that friend and feedback steps compare the reply with.
inline constexpr std::string_view kErrorLiteral = "ERROR:";

// Log-in: "SUCCESS:login;<display name>;<token>;<expiry in Unix seconds>".
inline constexpr std::string_view kLoginSuccess = "SUCCESS:login";
inline constexpr char kReplyFieldSeparator = ';';
inline constexpr std::string_view kLoginPattern = R"(^SUCCESS:login;([^;]*);([0-9a-f]+);(-?[0-9]+))";
inline constexpr std::string_view kDisplayNamePattern = R"(^SUCCESS:login;([^;]*);)";
// Registration data, redeeming a registration code once:
// "SUCCESS:account;<user>;<password issued for this device>;<display name>" (case-insensitive).
inline constexpr std::string_view kRegistrationPrefix = "SUCCESS:account";
inline constexpr std::string_view kRegistrationPattern = R"(^success:account;([^;]+);([^;]+);([^;]+)$)";
// Password reset: the reply contains the success prefix.
inline constexpr std::string_view kResetDone = "SUCCESS:reset";

// Save times: "SUCCESS:savetime <Unix seconds> <digest>", or the prefix alone when nothing is stored.
inline constexpr std::string_view kSaveTimePrefix = "SUCCESS:savetime";

// Friends: "SUCCESS:friends" then "|F:<name>", "|S:><name>", "|R:<<name>" and "|N:<rank>" entries,
// ranks in the order friends, sent, received. Group 2 of each pattern is the value.
inline constexpr std::string_view kFriendsPrefix = "SUCCESS:friends";
inline constexpr std::string_view kFriendPattern = R"(\|(F):([^|]*))";
inline constexpr std::string_view kSentPattern = R"(\|(S):(>[^|]*))";
inline constexpr std::string_view kReceivedPattern = R"(\|(R):(<[^|]*))";
inline constexpr std::string_view kFriendRankPattern = R"(\|(N):(-?[0-9]+))";
inline constexpr std::string_view kFriendTag = "|F:";
inline constexpr std::string_view kSentTag = "|S:";
inline constexpr std::string_view kReceivedTag = "|R:";
inline constexpr std::string_view kFriendRankTag = "|N:";
inline constexpr std::string_view kSentMarker = ">";
inline constexpr std::string_view kReceivedMarker = "<";

// Feedback: "SUCCESS:feedback" then "{<id>^<likes>^<text>}" entries, best liked first.
// Groups: 1 id, 2 likes, 3 text; kFeedbackTextDrop is removed from the text.
inline constexpr std::string_view kFeedbackPrefix = "SUCCESS:feedback";
inline constexpr std::string_view kFeedbackPattern = R"(\{([0-9]+)\^([0-9]+)\^([^}]*)\})";
inline constexpr std::string_view kFeedbackTextDrop = "\r";
inline constexpr std::string_view kFeedbackOpen = "{";
inline constexpr std::string_view kFeedbackField = "^";
inline constexpr std::string_view kFeedbackClose = "}";

// Mail list: "SUCCESS:mail" then "[[<id>;<sender>;<text code>;<parameters>;<date>;<kind>]]"
// entries, oldest first; group 1 is the mail line. ';' in a text code travels as the escape.
inline constexpr std::string_view kMailPrefix = "SUCCESS:mail";
inline constexpr std::string_view kMailPattern = R"(\[\[(.*?)\]\])";
inline constexpr std::string_view kMailOpen = "[[";
inline constexpr std::string_view kMailClose = "]]";
inline constexpr std::string_view kMailReserved = ";";
inline constexpr std::string_view kMailEscape = "{sc}";
// The recipient a broadcast is sent to: every registered player gets the mail.
inline constexpr std::string_view kBroadcastRecipient = "@everyone";
inline constexpr int kInstantMailKind = 10;

// Chat: "SUCCESS:chat" then "<<name>|<rank>|<text>|<Unix seconds>>" entries, oldest first.
// Groups: 1 name, 2 rank, 3 text, 4 time.
inline constexpr std::string_view kChatPrefix = "SUCCESS:chat";
inline constexpr std::string_view kChatPattern = R"(<([^|<>]*)\|(-?[0-9]+)\|([^<>]*)\|([0-9]+)>)";
inline constexpr std::string_view kChatOpen = "<";
inline constexpr std::string_view kChatField = "|";
inline constexpr std::string_view kChatClose = ">";
inline constexpr int kChatMaxText = 255;
inline constexpr int kChatMaxReply = 50;

// Change log: the header, then entries "<Unix seconds>#<category>#<text>" joined by the separator,
// newest first. An entry's id is its time; the pattern's group 1 is the newest id.
inline constexpr std::string_view kChangeLogHeader = "SUCCESS:changelog\n";
inline constexpr std::string_view kChangeLogSeparator = "\n";
inline constexpr std::string_view kChangeLogIdPattern = R"(^SUCCESS:changelog\n([0-9]+)#)";
inline constexpr std::string_view kChangeLogLineBreak = "\\n";

// Profile: "SUCCESS:" then rank~device~tier~position~completion~stat~classes~kelvstones~stat~flags.
inline constexpr char kProfileSeparator = '~';
inline constexpr std::string_view kNoAchievementFlags = "none";
inline constexpr char kAchievementDone = '1';
inline constexpr char kAchievementOpen = '0';

// Public table: "SUCCESS:;<user>;<level>;1;<stat>;<classes>;<rank>"; field 0 lower-cased is the word.
// The stat is the player's rating: the share of the arena battles they won, from 0 to the scale.
inline constexpr std::string_view kPublicTableWord = "success:";
inline constexpr char kPublicTableSeparator = ';';
inline constexpr int kPublicTableRatingScale = 10;

// Rank data: "SUCCESS:-points-objective-next-beyond-rank-floor" then "|" diary entries
// "<battle id>-<challenger>-<defender>-<result>-<challenger rank>-<defender rank>-<Unix seconds>".
// Add points: "SUCCESS:-<points>".
// Battle result: "SUCCESS:-kelvstones-tier-points-rank-next-beyond-gained-floor-streak".
inline constexpr char kFieldSeparator = '-';
inline constexpr char kDiarySeparator = '|';
// Ladder page: "<position>,<name>,<points>,<rank>" entries joined by ';'.
inline constexpr char kLadderEntrySeparator = ';';
inline constexpr char kLadderFieldSeparator = ',';
// Ladder information: "SUCCESS:<season>,<ladders>,<players>,<season end in Unix seconds>".
// Opponents: "SUCCESS:-<name>-<name>-<name>-<expiry in Unix seconds>", or a refusal.
inline constexpr std::string_view kOpponentsWait = "WAIT:";
inline constexpr std::string_view kOpponentsLimit = "LIMIT:";
inline constexpr std::string_view kOpponentsRefused = "REFUSED:";
inline constexpr std::string_view kOpponentsRefusedPattern = R"(^REFUSED:(.*)$)";  // group 1: the message
// Challenger record: "SUCCESS:challenger;<name>;<battle id>;<tier>;<stat a>;<stat b>".
inline constexpr std::string_view kChallengerPrefix = "SUCCESS:challenger";
inline constexpr std::string_view kChallengerPattern =
    R"(^SUCCESS:challenger;([^;]+);([^;]+);([0-9]+);(-?[0-9]+);(-?[0-9]+))";
inline constexpr std::string_view kNoOpponent = "MISSING:opponent";
// Result words of a battle upload: victory, draw, anything else.
inline constexpr std::string_view kResultWin = "win";
inline constexpr std::string_view kResultDraw = "draw";
inline constexpr std::string_view kResultLoss = "loss";

// Authorisation: "SUCCESS:sig=<Base64 signature>".
inline constexpr std::string_view kSignaturePattern = R"(^SUCCESS:sig=([A-Za-z0-9+/=]+)$)";
inline constexpr std::string_view kSignaturePrefix = "SUCCESS:sig=";

// ---- Blob storage ---------------------------------------------------------------------------
// The storage emulator that scripts/play --server starts: a path-style address, the account in the
// path instead of the host name. The game server's defaults sign for this development account.
inline constexpr std::string_view kLocalStorageEndpoint = "http://127.0.0.1:10000/devstoreaccount1";
inline constexpr std::string_view kLocalStorageAccount = "devstoreaccount1";
// Containers. Saves: "<user>_<slot>.sav"; public records: "<name>.pub"; the rest are listed below.
inline constexpr std::string_view kContainerSaves = "saves";
inline constexpr std::string_view kContainerPublic = "public";
inline constexpr std::string_view kContainerRecordings = "recordings";
inline constexpr std::string_view kContainerAnalytics = "analytics";
inline constexpr std::string_view kContainerSupport = "support";
inline constexpr std::string_view kContainerContent = "content";
inline constexpr std::string_view kContainerTranslations = "translations";
inline constexpr std::string_view kSaveBlobSuffix = ".sav";
inline constexpr std::string_view kPublicBlobSuffix = ".pub";
// Analytics uploads: "<user>/<prefix><n>.dat" in the analytics container.
inline constexpr std::string_view kAnalyticsFilePrefix = "analytics_";
// Read by every player, written only by the server's own tools.
inline constexpr std::array<std::string_view, 2> kReadOnlyContainers = {kContainerContent, kContainerTranslations};
// Written by every logged-in player into their own folder "<user>/", read by nobody.
inline constexpr std::array<std::string_view, 3> kDropContainers = {kContainerRecordings, kContainerAnalytics,
                                                                   kContainerSupport};
// Content-update version lists in the content container: "<set>_<platform>_<version>.vlist", lines of
// "<file name>,<blob name>,<Base64 MD5>,<size>".
inline constexpr std::string_view kVersionListSuffix = ".vlist";

// Characters the server replaces in stored names and texts, so positional replies stay whole.
inline constexpr std::string_view kNameForbidden = "-|;,#~<>[]{}^\r\n";

// Community translation: the current text of one message key in a beta language. The GET carries
// the user, the client, the language, the reply form and the key; the reply is the Base64 MD5 of
// the text, a line break, then the text (lines joined by line breaks), or one of the two failure
// literals. Beta-language files live in the translations container: "<language>/<file>", or
// "<language>.zip" holding a "<language>/" folder.
inline constexpr std::string_view kPathTranslation = "translation";
inline constexpr std::string_view kKeyTranslationUser = "user";
inline constexpr std::string_view kKeyTranslationClient = "client";
inline constexpr std::string_view kKeyTranslationLanguage = "lang";
inline constexpr std::string_view kKeyTranslationForm = "form";
inline constexpr std::string_view kKeyTranslationKey = "key";
inline constexpr std::string_view kTranslationClient = "game";
inline constexpr std::string_view kTranslationForm = "lines";
inline constexpr std::string_view kTranslationMissing = "MISSING:translation";
inline constexpr std::string_view kTranslationRefused = "DENIED:translation";
inline constexpr std::string_view kTranslationArchiveSuffix = ".zip";

// ---- Cloud saves: the support and damaged-save uploads, the missing cloud copy ----
// In the support container: "<user>/<support prefix><code><archive suffix>" and
// "<user>/<damaged prefix><slot><save blob suffix>".
inline constexpr std::string_view kSupportBlobPrefix = "support_";
inline constexpr std::string_view kSupportBlobSuffix = ".zip";
inline constexpr std::string_view kDamagedBlobPrefix = "damaged_";
// The storage status in the failure text of a download whose blob does not exist.
inline constexpr std::string_view kBlobMissingStatus = "404";

}  // namespace Wire
