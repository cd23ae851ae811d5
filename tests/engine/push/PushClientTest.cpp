/*
 * Runs push clients against a local mosquitto broker and checks what they report and receive. A
 * publisher sends pushes to topics, and the clients' handlers store what arrives while StepUntil
 * steps frames. A new subscription takes effect at a moment the tests cannot see, so they repeat a
 * push until one arrives and only then send those whose order or absence matters. Further tests
 * cover a broker that restarts or comes late, trust over TLS, and the check of the broker setting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/push/PushClient.h"
#include "engine/push/PushDependencyStatus.h"
#include "engine/storage/Settings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/MessageBroker.h"
#include "tests/support/PushPublisher.h"

namespace {

using engine::PushClient;
using engine::PushMessage;
using testing_support::MessageBroker;
using testing_support::PushPublisher;

// Steps frames until the condition holds; the deadline only guards against a hang.
template <class Condition>
bool StepUntil(Condition condition) {
    // The clock is steady, so a change of the system time neither shortens nor stretches the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        testing_support::StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The condition runs once more after it has held. It must therefore stay true, and one that
    // publishes sends at least one push more than was needed.
    return condition();
}

// Clients made by Connect store each push's body in received_ under their own token, so a test
// with two clients can tell who got what. Their handlers point back at the fixture, so a client
// must not outlive it; the tests keep theirs in local variables.
class PushClientTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure in SetUp skips the test body, so without a broker no test waits out its
        // deadlines.
        ASSERT_TRUE(broker_.running()) << "mosquitto is needed";
    }

    engine::PushSettings Settings() const {
        engine::PushSettings settings;
        settings.host = "127.0.0.1";
        settings.port = broker_.Port();
        return settings;
    }

    std::unique_ptr<PushClient> Connect(const std::string& token) {
        auto client = PushClient::Start(Settings(), token);
        // A failed start is recorded as a test failure and returned as null, so callers check the
        // pointer before they use it.
        if (!client) ADD_FAILURE() << client.error();
        if (!client) return nullptr;
        (*client)->MessageReceived.Subscribe([this, token](const PushMessage& message) {
            // at() throws when the push has no "body", so each well-formed push sent to these
            // clients must carry one.
            received_[token].push_back(message.data.at("body"));
        });
        return std::move(*client);
    }

    bool Push(const std::string& topic, const std::string& body) const {
        return publisher_.Publish(topic, PushPublisher::Payload({{"body", body}}));
    }

    MessageBroker broker_;
    // Members are built in the order they are declared, and the publisher needs the broker's
    // address and password, so broker_ must stay above it.
    PushPublisher publisher_{broker_.Address(), MessageBroker::serviceUser, broker_.ServicePassword()};
    std::map<std::string, std::vector<std::string>> received_;
};

TEST_F(PushClientTest, TheTokenIsReportedOnceConnectedAndPushesToItArriveOnTheMainLoop) {
    auto client = Connect("token-a");
    ASSERT_TRUE(client);
    std::vector<std::string> tokens;
    client->TokenReceived.Subscribe([&tokens](const std::string& token) { tokens.push_back(token); });
    ASSERT_TRUE(StepUntil([&] { return !tokens.empty(); })) << "no token was reported";
    EXPECT_EQ(tokens, std::vector<std::string>{"token-a"});
    // Subscribed before the push is sent: a round trip through the broker settles the subscription.
    client->Subscribe("/topics/all");
    ASSERT_TRUE(StepUntil([&] {
        Push("/topics/all", "warm-up");
        return !received_["token-a"].empty();
    }));
    // Drops the warm-up pushes that have already arrived, so that the wait below cannot end on old
    // entries.
    received_.clear();
    // The test never subscribed to this topic: the client listens to its own token's topic by
    // itself.
    ASSERT_TRUE(Push(PushClient::TopicOfToken("token-a"), "first"));
    ASSERT_TRUE(Push("/topics/all", "second"));
    // Warm-up pushes still on their way may come first; these two come last, in order.
    ASSERT_TRUE(StepUntil([&] { return !received_["token-a"].empty() && received_["token-a"].back() == "second"; }));
    const std::vector<std::string>& bodies = received_["token-a"];
    ASSERT_GE(bodies.size(), 2u);
    // With "second" at the end, "first" must stand right before it, which shows that the order is
    // kept across two topics.
    EXPECT_EQ(bodies[bodies.size() - 2], "first");
}

TEST_F(PushClientTest, ADeviceReadsNoOtherTokensTopicEvenWhenItSubscribesToIt) {
    auto first = Connect("token-a");
    auto second = Connect("token-b");
    ASSERT_TRUE(first && second);
    second->Subscribe(PushClient::TopicOfToken("token-a"));
    // Shows that pushes to a's topic do reach their owner, so silence at b cannot come from pushes
    // that were never delivered.
    ASSERT_TRUE(StepUntil([&] {
        Push(PushClient::TopicOfToken("token-a"), "for a");
        return !received_["token-a"].empty();
    }));
    // Once b's own topic has carried a push, its subscription to a's topic has been answered too.
    ASSERT_TRUE(StepUntil([&] {
        Push(PushClient::TopicOfToken("token-b"), "for b");
        return !received_["token-b"].empty();
    }));
    // Sent before b's last push, so that if b could read a's topic, "for a" would be expected in
    // its list by the time "last for b" arrives.
    ASSERT_TRUE(Push(PushClient::TopicOfToken("token-a"), "for a"));
    ASSERT_TRUE(Push(PushClient::TopicOfToken("token-b"), "last for b"));
    // back() needs a filled list: the wait above has put an entry in, and nothing clears it.
    ASSERT_TRUE(StepUntil([&] { return received_["token-b"].back() == "last for b"; }));
    for (const std::string& body : received_["token-b"]) EXPECT_NE(body, "for a");
}

TEST_F(PushClientTest, ABadPushIsLoggedAndDroppedAndTheNextOneArrives) {
    auto client = Connect("token-a");
    ASSERT_TRUE(client);
    ASSERT_TRUE(StepUntil([&] {
        Push(PushClient::TopicOfToken("token-a"), "warm-up");
        return !received_["token-a"].empty();
    }));
    const std::string topic = PushClient::TopicOfToken("token-a");
    // Three pushes to be dropped: text that is not JSON, a "body" that is a number, and a payload
    // one byte over the size limit.
    ASSERT_TRUE(publisher_.Publish(topic, "not json"));
    ASSERT_TRUE(publisher_.Publish(topic, R"({"data":{"body":7}})"));
    ASSERT_TRUE(publisher_.Publish(topic, std::string(PushMessage::maximumSize + 1, '{')));
    ASSERT_TRUE(Push(topic, "after"));
    // "after" was sent behind the three bad pushes, so once it is here they have been handled and
    // the log can be counted.
    ASSERT_TRUE(StepUntil([&] { return received_["token-a"].back() == "after"; }));
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line) { return line.find("was dropped") != std::string::npos; }),
              3);
    for (const std::string& body : received_["token-a"]) EXPECT_TRUE(body == "warm-up" || body == "after") << body;
    EXPECT_TRUE(Logged("A push was dropped: the push is not a JSON object"));
    EXPECT_TRUE(Logged("A push was dropped: the push's data \"body\" is not a text"));
    // The reason for a drop is logged without the token, which must not appear in any log line.
    for (const std::string& line : logLines) EXPECT_EQ(line.find("token-a"), std::string::npos) << line;
    // The reason given for the oversized push.
    EXPECT_TRUE(Logged("more than"));
}

TEST_F(PushClientTest, AfterTheBrokerRestartsTheClientConnectsAgainAndThePushesArrive) {
    auto client = Connect("token-a");
    ASSERT_TRUE(client);
    int tokens = 0;
    client->TokenReceived.Subscribe([&tokens](const std::string&) { ++tokens; });
    client->Subscribe("/topics/all");
    ASSERT_TRUE(StepUntil([&] {
        Push("/topics/all", "before");
        return !received_["token-a"].empty();
    }));
    broker_.Stop();
    // Waits until the client has noticed the loss. Otherwise the broker could be back first and
    // the test would not show a reconnect after a reported loss.
    ASSERT_TRUE(StepUntil([&] { return Logged("The push broker went away"); }));
    // The client still has the port it was started with, so the broker has to come back on the
    // same one.
    ASSERT_TRUE(broker_.Start());
    // Both topics are subscribed again on the new connection.
    ASSERT_TRUE(StepUntil([&] {
        Push("/topics/all", "after");
        return received_["token-a"].back() == "after";
    }));
    ASSERT_TRUE(StepUntil([&] {
        Push(PushClient::TopicOfToken("token-a"), "own after");
        return received_["token-a"].back() == "own after";
    }));
    // The token is the same one: it is not reported again.
    EXPECT_EQ(tokens, 1);
}

TEST_F(PushClientTest, AClientStartedWhileTheBrokerIsAwayConnectsOnceItComes) {
    // The fixture has already started the broker, so it is stopped before the client is made.
    broker_.Stop();
    auto client = Connect("token-a");
    // An unreachable broker does not make Start fail: the client is created and keeps trying.
    ASSERT_TRUE(client);
    std::vector<std::string> tokens;
    client->TokenReceived.Subscribe([&tokens](const std::string& token) { tokens.push_back(token); });
    // Thirty frames without a broker must bring no token, since the token is reported on
    // connecting and not on starting.
    testing_support::StepFrames(30);
    EXPECT_TRUE(tokens.empty());
    ASSERT_TRUE(broker_.Start());
    ASSERT_TRUE(StepUntil([&] { return !tokens.empty(); })) << "the client never connected";
    ASSERT_TRUE(StepUntil([&] {
        Push(PushClient::TopicOfToken("token-a"), "arrived");
        return !received_["token-a"].empty();
    }));
}

TEST(PushDependencyTest, TheCheckSaysWhetherTheBrokerSettingsCanBeUsed) {
    // No setting at all is "missing". An address without a port, with a word for a port, or with
    // one above 65535 is "invalid". No broker is started for this test, so Available speaks of the
    // setting, not of a connection.
    const struct {
        const char* broker;
        engine::PushDependencyStatus status;
    } cases[] = {
        {nullptr, engine::PushDependencyStatus::UnavailableMissing},
        {"127.0.0.1", engine::PushDependencyStatus::UnavailableInvalid},
        {"127.0.0.1:port", engine::PushDependencyStatus::UnavailableInvalid},
        {"127.0.0.1:70000", engine::PushDependencyStatus::UnavailableInvalid},
        {"127.0.0.1:1883", engine::PushDependencyStatus::Available},
    };
    for (const auto& [broker, status] : cases) {
        if (broker) setenv("QUORRIX_PUSH_BROKER", broker, 1);
        else unsetenv("QUORRIX_PUSH_BROKER");
        // The changed variable counts only after a reload, so each case reloads before it asks.
        engine::Settings::Reload();
        EXPECT_EQ(engine::CheckPushDependencies().get(), status) << (broker ? broker : "none");
    }
    // Leaves no broker setting behind for the tests that run later in this process.
    unsetenv("QUORRIX_PUSH_BROKER");
    engine::Settings::Reload();
    EXPECT_EQ(engine::ToString(engine::PushDependencyStatus::UnavailableMissing), "UnavailableMissing");
}

// A broker that also listens over TLS, with a certificate of the test's own.
class PushClientTlsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(broker_.running()) << "mosquitto is needed";
    }

    // The caller picks the certificate to trust, so a test can give the client a CA bundle that
    // does not match the broker.
    engine::PushSettings Settings(const testing_support::TestCertificate& trusted) const {
        engine::PushSettings settings;
        settings.host = "127.0.0.1";
        settings.port = broker_.TlsPort();
        settings.caBundle = trusted.PemPath().string();
        return settings;
    }

    // The order matters: the broker takes the certificate's address, and the publisher takes the
    // broker's address and password.
    testing_support::TestCertificate certificate_;
    MessageBroker broker_{&certificate_};
    PushPublisher publisher_{broker_.Address(), MessageBroker::serviceUser, broker_.ServicePassword()};
};

TEST_F(PushClientTlsTest, AClientTrustingTheBrokersCertificateConnectsOverTlsAndReceivesItsPushes) {
    auto client = PushClient::Start(Settings(certificate_), "token-tls");
    ASSERT_TRUE(client) << client.error();
    bool connected = false;
    std::vector<std::string> bodies;
    (*client)->TokenReceived.Subscribe([&connected](const std::string&) { connected = true; });
    (*client)->MessageReceived.Subscribe([&bodies](const PushMessage& message) { bodies.push_back(message.data.at("body")); });
    ASSERT_TRUE(StepUntil([&] { return connected; })) << "no connection over TLS";
    // The token is reported on connecting, which does not prove that the topic is subscribed yet,
    // so the push is repeated until one arrives.
    ASSERT_TRUE(StepUntil([&] {
        publisher_.Publish(PushClient::TopicOfToken("token-tls"), PushPublisher::Payload({{"body", "secure"}}));
        return !bodies.empty();
    }));
    EXPECT_EQ(bodies.front(), "secure");
}

TEST_F(PushClientTlsTest, AClientThatDoesNotTrustTheBrokersCertificateDoesNotConnect) {
    // A second certificate made the same way, which the broker does not use.
    const testing_support::TestCertificate stranger;
    auto client = PushClient::Start(Settings(stranger), "token-wary");
    bool connected = false;
    // The handshake fails at once when it is quick, else later on the client's own thread: it never connects.
    if (client)
        (*client)->TokenReceived.Subscribe([&connected](const std::string&) { connected = true; });
    else
        EXPECT_NE(client.error().find("TLS"), std::string::npos) << client.error();
    // A trusting client connects meanwhile, so the broker was there to be reached.
    auto trusting = PushClient::Start(Settings(certificate_), "token-trusting");
    ASSERT_TRUE(trusting) << trusting.error();
    bool trustingConnected = false;
    (*trusting)->TokenReceived.Subscribe([&trustingConnected](const std::string&) { trustingConnected = true; });
    ASSERT_TRUE(StepUntil([&] { return trustingConnected; }));
    // Gives the wary client further frames in which a connection would be reported, before its
    // absence is checked.
    testing_support::StepFrames(30);
    EXPECT_FALSE(connected) << "a certificate outside the CA bundle was accepted";
}

}  // namespace
