/*
 * Pins down how RecordingHttpClient stands in for a network: it logs the URLs it is given and
 * answers from scripted replies matched by a piece of the URL, but only when Poll is called.
 * One-shot replies are used up by a match, standing ones keep answering, and unmatched requests
 * stay pending. The last test covers the shared client behind GetHttpClient and resets it to null,
 * so later tests do not inherit the recorder.
 */
#include "platform/http/recording_http_client.h"

#include <gtest/gtest.h>

#include "platform/http/http_service.h"

namespace gw {
namespace {

TEST(RecordingHttpClient, RecordsFullUrlsInOrder) {
  RecordingHttpClient client;
  client.Get("http://h/gravewick/a.php?id=1");
  client.Get("http://h/gravewick/b.php?id=2");
  EXPECT_EQ(client.SentUrls(),
            (std::vector<std::string>{"http://h/gravewick/a.php?id=1",
                                      "http://h/gravewick/b.php?id=2"}));
}

TEST(RecordingHttpClient, QueuedReplyAnswersOneMatchingRequestAtTheNextPoll) {
  RecordingHttpClient client;
  client.QueueReply("readRankList", "1001|x\n");
  auto other = client.Get("http://h/gravewick/updateRank.php?id=1");
  auto first = client.Get("http://h/gravewick/readRankList.php?id=1&option=0");
  auto second = client.Get("http://h/gravewick/readRankList.php?id=1&option=1");
  // The reply was queued before the request, yet nothing is answered until Poll runs.
  EXPECT_FALSE(first->IsDone());
  client.Poll();
  EXPECT_TRUE(first->Succeeded());
  EXPECT_EQ(first->Body(), "1001|x\n");
  EXPECT_FALSE(second->IsDone());  // used up by the first match
  EXPECT_FALSE(other->IsDone());   // no script line matches: never answered
  EXPECT_EQ(client.PendingCount(), 2u);
}

TEST(RecordingHttpClient, ReplyQueuedAfterTheRequestStillAnswersIt) {
  RecordingHttpClient client;
  auto request = client.Get("http://h/gravewick/updateName.php?id=1&name=a");
  client.Poll();
  EXPECT_FALSE(request->IsDone());
  client.QueueReply("updateName", "1003");
  client.Poll();
  EXPECT_EQ(request->Body(), "1003");
}

TEST(RecordingHttpClient, StandingRepliesAndFailures) {
  RecordingHttpClient client;
  client.SetStandingReply("loginAccount", "0|ok");
  // Queued after the standing reply, yet it wins for id=1; ids 2 and 3 then fall back to the
  // standing "0|ok".
  client.QueueFailure("loginAccount", "connection refused");
  // The third argument is the HTTP status; a 404 counts as failure even though a body was
  // supplied.
  client.QueueReply("missing", "gone", 404);
  auto failed = client.Get("http://h/gravewick/loginAccount.php?id=1");
  auto a = client.Get("http://h/gravewick/loginAccount.php?id=2");
  auto b = client.Get("http://h/gravewick/loginAccount.php?id=3");
  auto status = client.Get("http://h/missing");
  client.Poll();
  EXPECT_EQ(failed->Error(), "connection refused");  // one-shot lines come first
  EXPECT_EQ(a->Body(), "0|ok");
  EXPECT_EQ(b->Body(), "0|ok");
  EXPECT_FALSE(status->Succeeded());
  EXPECT_EQ(status->Status(), 404);
}

TEST(HttpService, OfflineUntilAClientIsInstalled) {
  SetHttpClient(nullptr);
  auto request = GetHttpClient().Get("http://h/x");
  GetHttpClient().Poll();
  EXPECT_EQ(request->Error(), "server link is off");

  // The cast holds because SetHttpClient returns the client just installed. The service owns it,
  // so this reference must not be used after the reset below.
  auto& recording = static_cast<RecordingHttpClient&>(
      SetHttpClient(std::make_unique<RecordingHttpClient>()));
  GetHttpClient().Get("http://h/y");
  EXPECT_EQ(recording.SentUrls().size(), 1u);
  SetHttpClient(nullptr);
}

}  // namespace
}  // namespace gw
