/*
 * Exercises Mpris2Service end to end over the session bus. Each fixture starts the service for a
 * FakePlayerRemote preloaded with a paused, seekable track. A BusClient on its own connection then
 * calls methods, reads and writes properties, and records signals. Parameterised suites check four
 * things: each method reaches the remote, every property reads back with the expected D-Bus type,
 * written volume and rate are clamped or ignored, and Changed emits PropertiesChanged with exactly
 * the keys whose values differ. Further tests cover metadata contents and URI encoding, Seeked
 * signals, the fallback bus name, and a service without a bus.
 */
#include "platform/desktop/Mpris2Service.h"
#include "tests/desktop/BusClient.h"
#include "tests/desktop/EventWait.h"
#include "tests/desktop/FakePlayerRemote.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <set>

namespace {

const QString kPath = QString::fromLatin1(Mpris2Service::kObjectPath);
const QString kName = QString::fromLatin1(Mpris2Service::kBusName);
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

// The state every fixture starts from: a paused track at 42 s of 90 s, at half volume, able to
// seek, play, pause and go next. canGoPrevious and rate keep their defaults, which the property
// cases read back as false and 1.0.
PlayerState Loaded()
{
    PlayerState state;
    state.status = PlaybackStatus::Paused;
    state.track = {QStringLiteral("file:///media/clip.mkv"), QStringLiteral("Clip"), 90'000'000, 7};
    state.positionUs = 42'000'000;
    state.volume = 0.5;
    state.canSeek = state.canPlay = state.canPause = true;
    state.canGoNext = true;
    return state;
}

// Collects the map's keys into an ordered set, so comparisons ignore the order the keys arrived
// in.
std::set<QString> Keys(const QVariantMap& map) { return {map.keyBegin(), map.keyEnd()}; }

class Mpris2ServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        remote.state = Loaded();
        // Start must succeed and claim the plain bus name. If it had fallen back to an instance
        // name, every call addressed to kName would miss the service.
        ASSERT_TRUE(service.Start());
        ASSERT_EQ(service.BusName(), kName);
    }

    FakePlayerRemote remote;
    // Declared after remote, so the service is built with a live remote and destroyed before it.
    Mpris2Service service{remote};
    // Declared last, so the client is destroyed first and its connection is closed before the
    // service goes away.
    BusClient client;
};

struct MethodCase {
    const char* name;
    QString interface;
    QString method;
    QVariantList arguments;
    QStringList expected;  // the remote's calls
};

void PrintTo(const MethodCase& c, std::ostream* out) { *out << c.name; }

class Mpris2MethodTest : public Mpris2ServiceTest, public testing::WithParamInterface<MethodCase> {};

TEST_P(Mpris2MethodTest, ReachesTheRemote)
{
    const MethodCase& c = GetParam();
    const QDBusMessage reply = client.Call(kName, kPath, c.interface, c.method, c.arguments);
    // If the service answers with an error instead of a reply, its message is printed.
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(remote.calls, c.expected);
}

// The trackid that Metadata is expected to report for Loaded's track, and that SetPosition must be
// given to act.
const QDBusObjectPath kTrack(QStringLiteral("/org/orbisk/Track/7"));

// SetPosition is ignored when the path names another track or the position lies beyond the 90 s
// length, so those cases expect no remote call. Seek passes its signed offset through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Methods, Mpris2MethodTest,
    testing::Values(
        MethodCase{"Raise", kRoot, "Raise", {}, {"Raise"}}, MethodCase{"Quit", kRoot, "Quit", {}, {"Quit"}},
        MethodCase{"Play", kPlayer, "Play", {}, {"Play"}}, MethodCase{"Pause", kPlayer, "Pause", {}, {"Pause"}},
        MethodCase{"PlayPause", kPlayer, "PlayPause", {}, {"PlayPause"}},
        MethodCase{"Stop", kPlayer, "Stop", {}, {"Stop"}}, MethodCase{"Next", kPlayer, "Next", {}, {"Next"}},
        MethodCase{"Previous", kPlayer, "Previous", {}, {"Previous"}},
        MethodCase{"SeekBack", kPlayer, "Seek", {qlonglong(-5'000'000)}, {"Seek(-5000000)"}},
        MethodCase{"SeekOn", kPlayer, "Seek", {qlonglong(10'000'000)}, {"Seek(10000000)"}},
        MethodCase{"SetPosition",
                   kPlayer,
                   "SetPosition",
                   {QVariant::fromValue(kTrack), qlonglong(1'000'000)},
                   {"SetPosition(1000000)"}},
        MethodCase{"SetPositionOfAnotherTrack",
                   kPlayer,
                   "SetPosition",
                   {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/orbisk/Track/6"))), qlonglong(1'000'000)},
                   {}},
        MethodCase{"SetPositionPastTheEnd",
                   kPlayer,
                   "SetPosition",
                   {QVariant::fromValue(kTrack), qlonglong(91'000'000)},
                   {}},
        MethodCase{"OpenUri",
                   kPlayer,
                   "OpenUri",
                   {QStringLiteral("https://example.org/a.mp4")},
                   {"OpenUri(https://example.org/a.mp4)"}}),
    [](const testing::TestParamInfo<MethodCase>& info) { return std::string(info.param.name); });

// A Seek call is followed by one Seeked signal carrying the position State reports, not the old
// position plus the offset. Calling Seeked directly emits another signal with the current
// position.
TEST_F(Mpris2ServiceTest, SeeksAreAnnounced)
{
    client.Listen(kPath);
    client.Call(kName, kPath, kPlayer, QStringLiteral("Seek"), {qlonglong(-5'000'000)});
    ASSERT_TRUE(SpinUntil([&] { return client.seeks.size() == 1; }));
    EXPECT_EQ(client.seeks.first(), 42'000'000);  // the fake stays put: its position is reported

    remote.state.positionUs = 3'000'000;
    // Emits the signal with whatever position the remote reports now, here 3 s.
    service.Seeked();
    ASSERT_TRUE(SpinUntil([&] { return client.seeks.size() == 2; }));
    EXPECT_EQ(client.seeks.last(), 3'000'000);
}

struct PropertyCase {
    const char* name;
    QString interface;
    QString property;
    QVariant expected;
};

void PrintTo(const PropertyCase& c, std::ostream* out) { *out << c.name; }

class Mpris2PropertyTest : public Mpris2ServiceTest, public testing::WithParamInterface<PropertyCase> {};

TEST_P(Mpris2PropertyTest, Reads)
{
    const PropertyCase& c = GetParam();
    const QVariant value = client.Get(kName, c.interface, c.property);
    // The types are compared first, because QVariant equality can convert between numeric types
    // such as int and qlonglong. On a mismatch the received type name is printed.
    EXPECT_EQ(value.metaType(), c.expected.metaType()) << value.metaType().name();
    EXPECT_EQ(value, c.expected);
}

// Rate, MinimumRate and MaximumRate are checked as doubles and Position as a qlonglong of
// microseconds, each against the Loaded state.
INSTANTIATE_TEST_SUITE_P(
    Properties, Mpris2PropertyTest,
    testing::Values(PropertyCase{"Identity", kRoot, "Identity", QStringLiteral("Orbisk")},
                    PropertyCase{"DesktopEntry", kRoot, "DesktopEntry", QStringLiteral("org.orbisk.Orbisk")},
                    PropertyCase{"CanQuit", kRoot, "CanQuit", true}, PropertyCase{"CanRaise", kRoot, "CanRaise", true},
                    PropertyCase{"HasTrackList", kRoot, "HasTrackList", false},
                    PropertyCase{"SupportedUriSchemes", kRoot, "SupportedUriSchemes",
                                 QStringList{"file", "http", "https", "rtmp", "rtsp"}},
                    PropertyCase{"PlaybackStatus", kPlayer, "PlaybackStatus", QStringLiteral("Paused")},
                    PropertyCase{"Position", kPlayer, "Position", qlonglong(42'000'000)},
                    PropertyCase{"Volume", kPlayer, "Volume", 0.5}, PropertyCase{"Rate", kPlayer, "Rate", 1.0},
                    PropertyCase{"MinimumRate", kPlayer, "MinimumRate", 0.25},
                    PropertyCase{"MaximumRate", kPlayer, "MaximumRate", 4.0},
                    PropertyCase{"CanSeek", kPlayer, "CanSeek", true},
                    PropertyCase{"CanPlay", kPlayer, "CanPlay", true},
                    PropertyCase{"CanPause", kPlayer, "CanPause", true},
                    PropertyCase{"CanGoNext", kPlayer, "CanGoNext", true},
                    PropertyCase{"CanGoPrevious", kPlayer, "CanGoPrevious", false},
                    PropertyCase{"CanControl", kPlayer, "CanControl", true}),
    [](const testing::TestParamInfo<PropertyCase>& info) { return std::string(info.param.name); });

TEST_F(Mpris2ServiceTest, SupportedMimeTypesAreListed)
{
    // Only two entries are checked, so the list can grow without breaking the test.
    const QStringList types = client.Get(kName, kRoot, QStringLiteral("SupportedMimeTypes")).toStringList();
    EXPECT_TRUE(types.contains(QStringLiteral("video/mp4")));
    EXPECT_TRUE(types.contains(QStringLiteral("audio/mpeg")));
}

TEST_F(Mpris2ServiceTest, MetadataHasTheTrackWithItsTypes)
{
    const QVariant value = client.Get(kName, kPlayer, QStringLiteral("Metadata"));
    // A nested a{sv} reaches the client as an undemarshalled QDBusArgument, not as a QVariantMap.
    // The test therefore checks its signature and casts it itself.
    ASSERT_EQ(value.metaType(), QMetaType::fromType<QDBusArgument>());
    const auto argument = value.value<QDBusArgument>();
    EXPECT_EQ(argument.currentSignature(), QStringLiteral("a{sv}"));
    const auto metadata = qdbus_cast<QVariantMap>(argument);

    // Exactly these four keys are expected. Loaded sets no artist, album or cover, and those keys
    // must then be absent.
    EXPECT_EQ(Keys(metadata), (std::set<QString>{"mpris:trackid", "mpris:length", "xesam:url", "xesam:title"}));
    const QVariant id = metadata.value(QStringLiteral("mpris:trackid"));
    ASSERT_EQ(id.metaType(), QMetaType::fromType<QDBusObjectPath>());
    EXPECT_EQ(id.value<QDBusObjectPath>(), kTrack);
    const QVariant length = metadata.value(QStringLiteral("mpris:length"));
    // mpris:length must be a 64-bit signed integer, not merely some integer.
    EXPECT_EQ(length.metaType(), QMetaType::fromType<qlonglong>());
    EXPECT_EQ(length.toLongLong(), 90'000'000);
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:url")), QStringLiteral("file:///media/clip.mkv"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")), QStringLiteral("Clip"));
}

// A song's tags and cover, with the types MPRIS metadata gives them (xesam:artist a list).
TEST_F(Mpris2ServiceTest, MetadataCarriesASongsTagsAndCover)
{
    // The fields are set on the running state without calling Changed, since Get reads the
    // remote's state at call time.
    remote.state.track.artist = QStringLiteral("The Testers");
    remote.state.track.album = QStringLiteral("Fixtures One");
    remote.state.track.artUrl = QStringLiteral("file:///cache/orbisk/cover-1.png");
    const auto metadata =
        qdbus_cast<QVariantMap>(client.Get(kName, kPlayer, QStringLiteral("Metadata")).value<QDBusArgument>());
    const QVariant artist = metadata.value(QStringLiteral("xesam:artist"));
    // A single artist must still arrive as a one-element string list.
    EXPECT_EQ(artist.metaType(), QMetaType::fromType<QStringList>()) << artist.metaType().name();
    EXPECT_EQ(artist.toStringList(), QStringList{"The Testers"});
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:album")), QStringLiteral("Fixtures One"));
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:artUrl")), QStringLiteral("file:///cache/orbisk/cover-1.png"));
}

// A local path goes out as a percent-encoded file URI, a stream's address as it is.
TEST_F(Mpris2ServiceTest, XesamUrlIsAUri)
{
    // Each location is paired with the exact string that xesam:url must carry. A literal percent
    // sign in a path becomes %25, while a stream address keeps its query untouched.
    const struct {
        QString location;
        QString uri;
    } cases[] = {
        {QStringLiteral("/media/Фильм №1 [cut].mkv"),
         QStringLiteral("file:///media/%D0%A4%D0%B8%D0%BB%D1%8C%D0%BC%20%E2%84%961%20%5Bcut%5D.mkv")},
        {QStringLiteral("/media/50%.mkv"), QStringLiteral("file:///media/50%25.mkv")},
        {QStringLiteral("http://127.0.0.1:8000/live/film.webm?x=1"),
         QStringLiteral("http://127.0.0.1:8000/live/film.webm?x=1")},
    };
    // All three locations reuse one fixture, because each Get rereads the remote's current url.
    for (const auto& c : cases) {
        remote.state.track.url = c.location;
        const auto metadata =
            qdbus_cast<QVariantMap>(client.Get(kName, kPlayer, QStringLiteral("Metadata")).value<QDBusArgument>());
        EXPECT_EQ(metadata.value(QStringLiteral("xesam:url")).toString(), c.uri) << c.location.toStdString();
    }
}

TEST_F(Mpris2ServiceTest, WithoutATrackMetadataHasOnlyNoTrack)
{
    // A default-constructed track makes Metadata carry only the trackid, set to the NoTrack path.
    remote.state.track = {};
    const auto metadata =
        qdbus_cast<QVariantMap>(client.Get(kName, kPlayer, QStringLiteral("Metadata")).value<QDBusArgument>());
    EXPECT_EQ(Keys(metadata), std::set<QString>{"mpris:trackid"});
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
}

struct WriteCase {
    const char* name;
    const char* property;
    double set;
    QString expected;  // empty: no call
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class Mpris2WriteTest : public Mpris2ServiceTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(Mpris2WriteTest, SetsTheRemotesValueInItsRange)
{
    const QDBusMessage reply = client.Call(
        kName, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
        {kPlayer, QString::fromLatin1(GetParam().property), QVariant::fromValue(QDBusVariant(GetParam().set))});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // Even a write that must not reach the remote is still expected to get a normal reply, not an
    // error.
    EXPECT_EQ(remote.calls, GetParam().expected.isEmpty() ? QStringList() : QStringList{GetParam().expected});
}

// Volume is clamped to 0..1 and Rate to 0.25..4, and a rate of zero becomes Pause. NaN, infinities
// and negative rates produce no call. Clamped values show in arg's form, so 1.7 becomes
// SetVolume(1).
INSTANTIATE_TEST_SUITE_P(Writes, Mpris2WriteTest,
                         testing::Values(WriteCase{"VolumeQuarter", "Volume", 0.25, "SetVolume(0.25)"},
                                         WriteCase{"VolumeAboveFull", "Volume", 1.7, "SetVolume(1)"},
                                         WriteCase{"VolumeBelowSilence", "Volume", -0.5, "SetVolume(0)"},
                                         WriteCase{"VolumeNotANumber", "Volume", std::nan(""), ""},
                                         WriteCase{"VolumeInfinity", "Volume", HUGE_VAL, ""},
                                         WriteCase{"VolumeMinusInfinity", "Volume", -HUGE_VAL, ""},
                                         WriteCase{"RateFaster", "Rate", 1.5, "SetRate(1.5)"},
                                         WriteCase{"RateAboveMaximum", "Rate", 10.0, "SetRate(4)"},
                                         WriteCase{"RateBelowMinimum", "Rate", 0.1, "SetRate(0.25)"},
                                         WriteCase{"RateZeroPauses", "Rate", 0.0, "Pause"},
                                         WriteCase{"RateNegative", "Rate", -1.0, ""},
                                         WriteCase{"RateNotANumber", "Rate", std::nan(""), ""}),
                         [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

struct ChangeCase {
    const char* name;
    std::function<void(PlayerState&)> change;
    std::set<QString> expected;  // empty: no signal
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class Mpris2ChangedTest : public Mpris2ServiceTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(Mpris2ChangedTest, AnnouncesExactlyWhatChanged)
{
    // Listen returns only after the bus holds the match rules, so none of the signals below can be
    // missed.
    client.Listen(kPath);
    GetParam().change(remote.state);
    // The case expects this call to signal only properties whose values differ from the previous
    // ones.
    service.Changed();
    // A marker change after it: the signals arrive in order, so everything before the marker
    // is what the case's call sent.
    remote.state.canPause = !remote.state.canPause;
    service.Changed();
    const std::set<QString> marker{"CanPause"};
    ASSERT_TRUE(SpinUntil([&] {
        return !client.propertiesChanges.isEmpty() && Keys(client.propertiesChanges.last().changed) == marker;
    }));
    // Drops the marker's signal, leaving only what the case's own Changed call sent.
    client.propertiesChanges.removeLast();

    // When nothing is expected, the marker must have been the only signal received.
    if (GetParam().expected.empty()) {
        EXPECT_TRUE(client.propertiesChanges.isEmpty());
        return;
    }
    // All of a case's changed properties must arrive together in one PropertiesChanged signal on
    // the Player interface.
    ASSERT_EQ(client.propertiesChanges.size(), 1);
    EXPECT_EQ(client.propertiesChanges.first().interface, kPlayer);
    EXPECT_EQ(Keys(client.propertiesChanges.first().changed), GetParam().expected);
}

// A change of position alone sends no signal. A new track changes Metadata, and among the
// capability flags only CanGoPrevious, since the others keep their values.
INSTANTIATE_TEST_SUITE_P(
    Changes, Mpris2ChangedTest,
    testing::Values(
        ChangeCase{"Nothing", [](PlayerState&) {}, {}},
        ChangeCase{"PositionOnly", [](PlayerState& s) { s.positionUs += 1'000'000; }, {}},
        ChangeCase{"Status", [](PlayerState& s) { s.status = PlaybackStatus::Playing; }, {"PlaybackStatus"}},
        ChangeCase{"Volume", [](PlayerState& s) { s.volume = 0.3; }, {"Volume"}},
        ChangeCase{"Rate", [](PlayerState& s) { s.rate = 1.5; }, {"Rate"}},
        ChangeCase{"Title", [](PlayerState& s) { s.track.title = QStringLiteral("Other"); }, {"Metadata"}},
        ChangeCase{"NewTrack",
                   [](PlayerState& s) {
                       // Fields in the same order Loaded uses: url, title, length, then the value
                       // behind the trackid. The title is left empty.
                       s.track = {QStringLiteral("file:///media/next.mp4"), {}, 1'000'000, 8};
                       s.canGoPrevious = true;
                   },
                   {"Metadata", "CanGoPrevious"}},
        ChangeCase{"Stopped",
                   [](PlayerState& s) {
                       s.status = PlaybackStatus::Stopped;
                       s.canSeek = false;
                       s.canGoNext = false;
                       s.canPlay = false;
                   },
                   {"PlaybackStatus", "CanSeek", "CanGoNext", "CanPlay"}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(Mpris2ServiceTest, ChangedValuesAreTheNewOnes)
{
    client.Listen(kPath);
    remote.state.status = PlaybackStatus::Playing;
    remote.state.volume = 0.75;
    service.Changed();
    ASSERT_TRUE(SpinUntil([&] { return !client.propertiesChanges.isEmpty(); }));
    // Only the first signal is read, because both properties changed in a single Changed call and
    // share one signal.
    const QVariantMap changed = client.propertiesChanges.first().changed;
    EXPECT_EQ(changed.value(QStringLiteral("PlaybackStatus")), QStringLiteral("Playing"));
    // The signal carries the new values themselves, not just the names of the changed properties.
    EXPECT_EQ(changed.value(QStringLiteral("Volume")), 0.75);
}

TEST(Mpris2ServiceName, FallsBackToAnInstanceNameWhenTaken)
{
    BusClient other;
    // Another connection holds the plain name first, so Start has to fall back.
    ASSERT_TRUE(other.Connection().registerService(kName));
    FakePlayerRemote remote;
    Mpris2Service service(remote);
    ASSERT_TRUE(service.Start());
    // The fallback is the plain name plus .instance and this process's id. For example, a pid of
    // 1234 gives kName followed by .instance1234.
    const QString instance = kName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    EXPECT_EQ(service.BusName(), instance);
    // Reading Identity under the instance name shows the object is really exported there.
    EXPECT_EQ(other.Get(instance, kRoot, QStringLiteral("Identity")), QStringLiteral("Orbisk"));
    // Gives the plain name back before this client's connection closes.
    other.Connection().unregisterService(kName);
}

TEST(Mpris2ServiceName, WithoutABusItDoesNotStart)
{
    FakePlayerRemote remote;
    // A connection looked up by a name that was never opened is not connected, so Start must fail
    // and BusName stays empty.
    Mpris2Service service(remote, QDBusConnection(QStringLiteral("no-such-connection")));
    EXPECT_FALSE(service.Start());
    EXPECT_TRUE(service.BusName().isEmpty());
    // On a service that never started, Changed and Seeked must return without touching the remote.
    service.Changed();
    service.Seeked();
    EXPECT_TRUE(remote.calls.isEmpty());
}

}  // namespace
