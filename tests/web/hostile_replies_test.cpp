// What the client does with replies a broken or hostile server or store sends: fields far longer
// than any real one, bodies without end, listings that never finish and names that are no blob
// names. It reports a failure and goes on; nothing crashes, grows without bound or hangs the exit.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "online/azure_api.h"
#include "online/game_mailbox.h"
#include "online/reply_parsing.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "state/game_variables.h"
#include "web_fixture.h"

namespace HostileRepliesTest {

using WebTest::Catcher;

// Turns the wire constants into strings for joining and for request parameters, as std::string is
// not made from a view implicitly.
std::string S(std::string_view text) { return std::string(text); }

// A storage that answers every request the way a test asks, and remembers what it was asked.
class FakeStore {
 public:
  using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;
  // The server calls the handler on its worker threads, so answers may overlap, and the state a
  // test shares with its answer has to be atomic or locked.
  explicit FakeStore(Answer answer) : answer_(std::move(answer)) {
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
      {
        // The lock covers the recording alone. An answer that blocks would otherwise also block
        // targets() and queries().
        std::lock_guard lock(mutex_);
        // The target is the raw path and query as sent, while the parameters are already split and
        // decoded.
        targets_.push_back(request.target);
        queries_.push_back(request.params);
      }
      answer_(request, response);
    };
    // One request per connection: nothing keeps the server waiting when the test ends.
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", handler);
    server_.Put(".*", handler);
    server_.Delete(".*", handler);
    // Binding comes before the thread starts, so the port the system picked is known to endpoint()
    // as soon as the constructor returns. The wait below matters for the end as well: stop() acts
    // only on a server that is running.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The join waits for handlers still at work. A test whose answer blocks must let it go before
  // the store is destroyed, or this never returns.
  ~FakeStore() {
    server_.stop();
    thread_.join();
  }
  std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/acct"; }
  // Returns a copy made under the lock, so the caller can go through it while requests still
  // arrive.
  std::vector<std::string> targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }
  std::vector<httplib::Params> queries() const {
    std::lock_guard lock(mutex_);
    return queries_;
  }

 private:
  Answer answer_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  // Guards the two lists below; mutable because the const getters lock it.
  mutable std::mutex mutex_;
  std::vector<std::string> targets_;
  std::vector<httplib::Params> queries_;
};

// One page of a listing with one blob and a continuation.
std::string ListingPage(int n, const std::string& next) {
  // Page 3 names the blob "b3". An empty `next` leaves the NextMarker element empty, which marks
  // the last page.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><EnumerationResults><Blobs><Blob><Name>b" + std::to_string(n) +
         "</Name><Properties><Content-Length>1</Content-Length></Properties></Blob></Blobs><NextMarker>" + next +
         "</NextMarker></EnumerationResults>";
}

}  // namespace HostileRepliesTest

using namespace HostileRepliesTest;

// The bad replies reach the client in three ways: the local game server sends one after Huge() has
// planted it, a FakeStore stands in for the storage, or the text goes straight into the parsers.
// After a failure most tests send a normal request or value too, to show that the client still
// works.
class HostileReplies : public WebTest::WebLayerTest {
 protected:
  // The stopping flag, the endpoint and the login are global. Left as a test set them, later
  // listings would stop early or go to a server that is gone.
  void TearDown() override {
    Azure::BlobHelper::set_stopping(false);
    Azure::AzureApi::SetEndpoint(S(Wire::kLocalStorageEndpoint), S(Wire::kLocalStorageAccount));
    RUVev::WebServices::clear();
    WebLayerTest::TearDown();
  }
  // A new player's user name and password.
  std::pair<std::string, std::string> NewPlayer(const std::string& name) const {
    // The name and process id keep the code apart from those of other tests. The same code
    // registers the player and then fetches the registration data.
    const std::string code = "hostilecode" + name + std::to_string(::getpid());
    LocalServices::Get(port(), LocalServices::Route(Wire::kPathRegistration),
                       {{S(Wire::kKeyOp), S(Wire::kOpRegister)},
                        {S(Wire::kKeyCode), code},
                        {S(Wire::kKeyPlayer), name},
                        {S(Wire::kKeyEmail), ""}});
    const std::string data =
        LocalServices::Get(port(), LocalServices::Route(Wire::kPathAccount),
                           {{S(Wire::kKeyOp), S(Wire::kOpRegistrationData)}, {S(Wire::kKeyCode), code}})
            .body;
    const auto registration = ReplyParsing::ParseRegistration(data);
    // A reply that does not parse gives two empty strings, so the caller has to check the user
    // name before it logs in.
    if (!registration) return {};
    return {registration->user, registration->password};
  }
  // The next reply of the route is `text` and then `fill` up to `size` bytes.
  void Huge(const std::string& route, const std::string& text, char fill, int64_t size) const {
    // A count of 1 uses the fault up with the next reply of that route, so the request after it
    // gets the real answer. `size` is the length of the whole body, with `text` included.
    auto reply = LocalServices::Post(port(), "/_control/fault",
                                     {{"kind", "huge"},
                                      {"route", route},
                                      {"count", "1"},
                                      {"text", text},
                                      {"fill", std::string(1, fill)},
                                      {"size", std::to_string(size)}},
                                     {});
    // A failure here returns from this helper only; the calling test goes on.
    ASSERT_EQ(reply.body, "ok");
  }
};

TEST_F(HostileReplies, a_log_in_reply_with_a_field_of_sixty_thousand_characters_fails_and_the_game_goes_on) {
  const auto [user, password] = NewPlayer("Longfield" + std::to_string(::getpid() % 1000));
  ASSERT_FALSE(user.empty());
  struct Case {
    std::string head;
    char fill;
  };
  // Each case starts as a successful login and puts the endless field one place further on: first,
  // second and third after the success word. A reader that checked only some of the fields would
  // accept one of them.
  for (const Case& c : {Case{S(Wire::kLoginSuccess) + ";", 'H'}, Case{S(Wire::kLoginSuccess) + ";Hero;", 'a'},
                        Case{S(Wire::kLoginSuccess) + ";Hero;abcdef;", '9'}}) {
    SCOPED_TRACE(c.head);
    Huge("/account.api:login", c.head, c.fill, 60000);
    Catcher login;
    RUVev::WebServices::Login(user, password, login.callback());
    ASSERT_TRUE(login.Wait());
    EXPECT_FALSE(RUVev::WebServices::token_valid());
  }
  // The real reply right after is taken as ever.
  Catcher login;
  // The planted replies are used up, one for each case, so this login reaches the real route.
  RUVev::WebServices::Login(user, password, login.callback());
  ASSERT_TRUE(login.Wait());
  EXPECT_TRUE(RUVev::WebServices::token_valid()) << login.text();
}

TEST_F(HostileReplies, list_replies_with_huge_fields_drop_those_entries_and_keep_the_rest) {
  const std::string huge(60000, 'x');
  // One F entry and one N entry are far too long. Only the friend named by the short F entry may
  // come back.
  const auto friends = SocialUtilities::responseTraduction(S(Wire::kFriendsPrefix) + "|F:" + huge + "|F:Aria|N:" +
                                                           std::string(60000, '7') + "|N:4");
  ASSERT_EQ(friends.size(), 1u);
  EXPECT_EQ(friends[0].name, "Aria");
  const auto feedback = SocialUtilities::feedBack_Traduction(S(Wire::kFeedbackPrefix) + "{1^2^" + huge + "}{3^4^ok}");
  ASSERT_EQ(feedback.size(), 1u);
  EXPECT_EQ(feedback[0].text, "ok");
  // The chat's reader, as the chat page uses it.
  const auto chat = ReplyParsing::ParseChat(S(Wire::kChatPrefix) + "<" + huge + "|1|hi|5><Aria|2|" + huge +
                                            "|6><Bram|3|a|b|7><Cora|-4|x|" + std::string(60000, '8') + ">");
  ASSERT_EQ(chat.size(), 1u);
  EXPECT_EQ(chat[0].name, "Bram");
  EXPECT_EQ(chat[0].text, "a|b");
  EXPECT_EQ(chat[0].time, "7");
  // The signature, the registration data and a refusal have bounds of their own.
  EXPECT_FALSE(ReplyParsing::ParseSignature(S(Wire::kSignaturePrefix) + std::string(60000, 'A')));
  // A short value behind the same prefix passes, so it is the length that was refused above.
  EXPECT_EQ(ReplyParsing::ParseSignature(S(Wire::kSignaturePrefix) + "AB+/="), "AB+/=");
  EXPECT_FALSE(ReplyParsing::ParseRegistration("success:account;" + huge + ";pw;Name"));
  EXPECT_TRUE(ReplyParsing::ParseRegistration("SUCCESS:account;user;pw;Name"));
  EXPECT_FALSE(ReplyParsing::ParseRefusal(S(Wire::kOpponentsRefused) + huge));
}

TEST_F(HostileReplies, the_mail_list_keeps_its_cap_when_it_arrives) {
  Globals::Reset();
  Globals::game_variables = std::make_shared<Game_Variables>();
  Game_MailBox& box = Game_MailBox::get_instance();
  // The mailbox is a singleton, so its mails and newest date are cleared before the list is
  // applied and again at the end for whoever uses it next.
  box.mails.clear();
  box.newest_date = 0;
  std::string reply(Wire::kMailPrefix);
  for (int i = 1; i <= 20000; ++i)
    reply += "[[" + std::to_string(i) + ";Aria;hello;;" + std::to_string(1000 + i) + ";1]]";
  // And one line far too long to be a mail.
  reply += "[[20001;Aria;" + std::string(60000, 'z') + ";;30000;1]]";
  // The dates run from 1001 to 21000 with the ids. The overlong line has the latest date, 30000,
  // so it would stand first if it were taken.
  box.apply_messages_list(reply);
  ASSERT_EQ(box.mails.size(), static_cast<size_t>(Game_MailBox::kMaxStoredMails));
  EXPECT_EQ(box.mails.front().server_id, 20000) << "the newest first";
  // With a cap of 100, for example, ids 20000 down to 19901 would remain: the oldest are dropped,
  // not the last to arrive.
  EXPECT_EQ(box.mails.back().server_id, 20000 - Game_MailBox::kMaxStoredMails + 1);
  // The unread count follows the mails kept, not the 20000 sent.
  EXPECT_EQ(Globals::game_variables->get_Item(Game_MailBox::kUnreadVariable), Game_MailBox::kMaxStoredMails);
  box.mails.clear();
  box.newest_date = 0;
  Globals::Reset();
}

TEST_F(HostileReplies, a_reply_body_past_its_limit_ends_as_a_failure) {
  // The shift makes 200 MiB. The body begins with the success word, so a client that kept just the
  // start and ignored the overrun could take it for a good reply.
  Huge("/ping.api", S(Wire::kSuccess), 'x', int64_t{200} << 20);
  Catcher ping;
  RUVev::WebServices::PingAsync(20000, ping.callback());
  ASSERT_TRUE(ping.Wait(std::chrono::milliseconds(20000)));
  EXPECT_NE(ping.text(), S(Wire::kSuccess));
  EXPECT_LT(ping.text().size(), 4096u) << "the body was not kept";
  // The next ping is answered as ever.
  Catcher again;
  RUVev::WebServices::PingAsync(5000, again.callback());
  ASSERT_TRUE(again.Wait());
  EXPECT_EQ(again.text(), S(Wire::kSuccess));
}

TEST_F(HostileReplies, a_listing_that_never_ends_gives_nothing_after_its_page_bound) {
  // Declared before the stores so that it outlives the handlers that count in it.
  std::atomic<int> served{0};
  FakeStore store([&](const httplib::Request&, httplib::Response& response) {
    const int n = served++;
    // Each page names a marker not seen before, "m1", then "m2" and so on, so only the bound on
    // pages can end this listing.
    response.set_content(ListingPage(n, "m" + std::to_string(n + 1)), "application/xml");
  });
  Azure::AzureApi::SetEndpoint(store.endpoint(), "acct");
  const auto list = Azure::AzureApi::blobHelper(Azure::AuthMethod::Anonymous).ListBlobs("content");
  // The blobs of the pages already read are thrown away too: an unfinished listing gives an empty
  // list, not a partial one.
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(served.load(), Azure::BlobHelper::kMaxListPages);
  // A store that sends the same continuation again is caught at once.
  served = 0;
  FakeStore looping([&](const httplib::Request&, httplib::Response& response) {
    ++served;
    response.set_content(ListingPage(0, "again"), "application/xml");
  });
  Azure::AzureApi::SetEndpoint(looping.endpoint(), "acct");
  EXPECT_TRUE(Azure::AzureApi::blobHelper(Azure::AuthMethod::Anonymous).ListBlobs("content").empty());
  // The first reply names "again", the second is asked for with it and names it once more, and
  // there the listing ends.
  EXPECT_EQ(served.load(), 2);
}

TEST_F(HostileReplies, a_listing_waiting_for_a_store_that_never_answers_stops_when_the_game_exits) {
  std::atomic<bool> release{false};
  FakeStore silent([&](const httplib::Request&, httplib::Response& response) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    response.status = 500;
  });
  // The answer holds every request until `release` is set, so the listing has sent its request and
  // gets no reply.
  Azure::AzureApi::SetEndpoint(silent.endpoint(), "acct");
  std::atomic<bool> returned{false};
  std::thread lister([&] {
    Azure::AzureApi::blobHelper(Azure::AuthMethod::Anonymous).ListBlobs("content");
    returned = true;
  });
  // Gives the thread time to get as far as waiting. The check after it makes sure the listing had
  // not simply ended on its own.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(returned.load());
  Azure::BlobHelper::set_stopping(true);
  // The listing has up to 2 seconds, 100 steps of 20 ms, to notice the flag.
  for (int i = 0; i < 100 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // EXPECT and not ASSERT: leaving the test here would destroy a thread that is still joinable,
  // which terminates the program, and would leave the store's handler waiting for `release`.
  EXPECT_TRUE(returned.load()) << "the listing still waits";
  release = true;
  lister.join();
}

TEST_F(HostileReplies, names_that_are_no_blob_names_never_reach_the_store_and_query_values_stay_whole) {
  FakeStore store([](const httplib::Request&, httplib::Response& response) {
    response.set_content(ListingPage(0, ""), "application/xml");
  });
  Azure::AzureApi::SetEndpoint(store.endpoint(), "acct");
  // Each name breaks a rule of its own: climbing at the start or in the middle, a query, a space,
  // a leading slash, an empty segment and no name at all.
  for (const std::string& name : {S("../../etc/passwd.pub"), S("a/../b.pub"), S("x.pub?comp=acl"), S("a b.pub"),
                                  S("/abs.pub"), S("a//b.pub"), S("")}) {
    SCOPED_TRACE(name);
    Catcher got;
    Azure::AzureApi::getFileAsync(
        "public", name, [callback = got.callback()](const std::string& text, const std::vector<uint8_t>*) {
          callback(text);
        },
        nullptr, Azure::AuthMethod::Anonymous);
    ASSERT_TRUE(got.Wait());
    // The callback comes for a refused name as well, with a text that does not begin with the
    // success word.
    EXPECT_NE(got.text().rfind(Wire::kSuccess, 0), 0u) << got.text();
    EXPECT_FALSE(Azure::ValidBlobName(name));
  }
  // All callbacks have come by now, so an empty record means the names were refused before any
  // request was sent.
  EXPECT_TRUE(store.targets().empty());
  EXPECT_TRUE(Azure::ValidBlobName("hero/support_ab12-3.zip"));
  // A prefix and a marker with the query's own characters arrive as the values they are.
  Azure::AzureApi::blobHelper(Azure::AuthMethod::Anonymous).ListBlobsAsync("content", [](const std::string&) {},
                                                                           "a&comp=acl", "m=1&x", false);
  // The listing's own callback is ignored, so the test waits up to 2 seconds for the store to
  // record the request.
  for (int i = 0; i < 200 && store.queries().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(store.queries().size(), 1u);
  // queries() returns a temporary, so the entry is copied before iterators into it are used.
  const httplib::Params query = store.queries()[0];
  // An unescaped prefix would have ended at the "&" and added "comp=acl" as a second value, giving
  // a count of 2.
  EXPECT_EQ(query.count("comp"), 1u) << "comp=list only";
  EXPECT_EQ(query.find("prefix")->second, "a&comp=acl");
  EXPECT_EQ(query.find("marker")->second, "m=1&x");
}
