/*
 * Pins the media page's static functions, which turn plain playback values into button states,
 * fractions, texts and maps, so no QML is loaded here. Each test passes values in and compares
 * what comes back, without a shared fixture. The transport list is mostly read through a lookup by
 * id, and directly where its order or a button's size is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Localization.h"
#include "media/MediaPage.h"

using pebra::MediaPage;

namespace {

// The part of a transport button that most checks compare; size is read from the raw list.
struct Look {
  QString symbol;
  bool enabled;
  double opacity;
};

// Indexes the buttons by id. A repeated id would overwrite its entry, so a size of 5 also proves
// the ids distinct. An id that is missing reads as a default Look with opacity 0, which the
// opacity checks catch.
QMap<QString, Look> looks(const QString& source, bool playing, bool shuffle, int repeat) {
  QMap<QString, Look> out;
  for (const QVariant& v : MediaPage::transport(source, playing, shuffle, repeat)) {
    const QVariantMap m = v.toMap();
    out.insert(m.value("id").toString(),
               {m.value("symbol").toString(), m.value("enabled").toBool(), m.value("opacity").toDouble()});
  }
  return out;
}

}  // namespace

TEST(MediaPage, TransportWithNothingPlayingIsDisabled) {
  const auto l = looks("none", false, false, 0);
  ASSERT_EQ(l.size(), 5);
  for (const char* id : {"previous", "playPause", "next"}) {
    EXPECT_FALSE(l[id].enabled) << id;
    EXPECT_DOUBLE_EQ(l[id].opacity, 0.28) << id;
  }
  for (const char* id : {"shuffle", "repeat"}) {
    EXPECT_FALSE(l[id].enabled) << id;
    EXPECT_DOUBLE_EQ(l[id].opacity, 0.22) << id;
  }
  EXPECT_EQ(l["playPause"].symbol, "play.fill");
  // QMap sorts by key, so the order has to be read from the list itself.
  const QVariantList order = MediaPage::transport("none", false, false, 0);
  EXPECT_EQ(order[0].toMap().value("id"), "shuffle");
  EXPECT_EQ(order[4].toMap().value("id"), "repeat");
  EXPECT_DOUBLE_EQ(order[2].toMap().value("size").toDouble(), 26);
}

TEST(MediaPage, TransportOfAPlayerAndOfABrowser) {
  auto l = looks("org.example.Player", true, true, 2);
  EXPECT_EQ(l["playPause"].symbol, "pause.fill");
  EXPECT_TRUE(l["playPause"].enabled);
  EXPECT_DOUBLE_EQ(l["next"].opacity, 1.0);
  EXPECT_TRUE(l["shuffle"].enabled);
  EXPECT_DOUBLE_EQ(l["shuffle"].opacity, 1.0);
  EXPECT_EQ(l["repeat"].symbol, "repeat.1");
  EXPECT_DOUBLE_EQ(l["repeat"].opacity, 1.0);

  l = looks("org.example.Player", false, false, 0);
  // Opacity tells three states apart: 1.0 is on, 0.55 is usable but off, 0.22 is not usable.
  // Repeat counts as on in mode 1 and mode 2 alike.
  EXPECT_DOUBLE_EQ(l["shuffle"].opacity, 0.55);
  EXPECT_EQ(l["repeat"].symbol, "repeat");
  EXPECT_DOUBLE_EQ(l["repeat"].opacity, 0.55);
  EXPECT_DOUBLE_EQ(looks("org.example.Player", false, false, 1)["repeat"].opacity, 1.0);

  // A web browser: transport works, shuffle, repeat and seeking do not.
  l = looks("firefox", true, true, 1);
  EXPECT_TRUE(l["previous"].enabled);
  EXPECT_FALSE(l["shuffle"].enabled);
  EXPECT_DOUBLE_EQ(l["repeat"].opacity, 0.22);
  EXPECT_FALSE(MediaPage::canSeek("firefox", 200));
  EXPECT_TRUE(MediaPage::canSeek("org.example.Player", 200));
  EXPECT_FALSE(MediaPage::canSeek("org.example.Player", 0));
  EXPECT_FALSE(MediaPage::canSeek("none", 200));
  // NaN compares false with every number, so a plain test for "zero or less" would let it through.
  EXPECT_FALSE(MediaPage::canSeek("org.example.Player", std::nan("")));
}

TEST(MediaPage, ProgressAndSeekTargets) {
  EXPECT_DOUBLE_EQ(MediaPage::fillFraction(50, 200), 0.25);
  EXPECT_DOUBLE_EQ(MediaPage::fillFraction(50, 0), 0);
  EXPECT_DOUBLE_EQ(MediaPage::fillFraction(300, 200), 1);
  EXPECT_DOUBLE_EQ(MediaPage::fillFraction(-5, 200), 0);
  // A NaN position would survive an ordinary clamp, since its comparisons are all false; it has to
  // end up as 0.
  EXPECT_DOUBLE_EQ(MediaPage::fillFraction(std::nan(""), 200), 0);
  EXPECT_DOUBLE_EQ(MediaPage::fillFraction(10, std::numeric_limits<double>::infinity()), 0);

  // Three quarters of a 200-second track; drags ending beyond either end.
  EXPECT_DOUBLE_EQ(MediaPage::seekTarget(150, 200, 200), 150);
  EXPECT_DOUBLE_EQ(MediaPage::seekTarget(-40, 200, 200), 0);
  EXPECT_DOUBLE_EQ(MediaPage::seekTarget(900, 200, 200), 200);
  EXPECT_DOUBLE_EQ(MediaPage::seekTarget(10, 0, 200), 0);
  EXPECT_DOUBLE_EQ(MediaPage::seekTarget(std::nan(""), 200, 200), 0);
}

TEST(MediaPage, TextsAndLayoutByStyle) {
  EXPECT_EQ(MediaPage::titleText(""), pebra::L("home.music.none"));
  EXPECT_EQ(MediaPage::titleText("Song"), "Song");
  // Joined without a separator. Used as the key of ArtworkColor::update(), an unchanged pair keeps
  // the colour already found.
  EXPECT_EQ(MediaPage::colorKey("Song", "Artist"), "SongArtist");

  EXPECT_TRUE(MediaPage::showsCover("classic"));
  EXPECT_TRUE(MediaPage::showsCover("vinyl"));
  EXPECT_FALSE(MediaPage::showsCover("backdrop"));
  EXPECT_FALSE(MediaPage::showsCover("wave"));
  // The wave style always shows its 56-point waveform.
  EXPECT_TRUE(MediaPage::showsWaveform("wave", false));
  EXPECT_FALSE(MediaPage::showsWaveform("classic", false));
  EXPECT_DOUBLE_EQ(MediaPage::waveformHeight("wave"), 56);
  EXPECT_DOUBLE_EQ(MediaPage::waveformHeight("vinyl"), 30);
  EXPECT_DOUBLE_EQ(MediaPage::artistOpacity("backdrop"), 0.8);
  EXPECT_DOUBLE_EQ(MediaPage::artistOpacity("wave"), 0.55);
  EXPECT_EQ(MediaPage::waveformStyle("equalizer"), "equalizer");
  // Names match by exact case. An unknown one falls back to bars here, while styleLabel() below
  // answers with an empty text.
  EXPECT_EQ(MediaPage::waveformStyle("Equalizer"), "bars");

  EXPECT_EQ(MediaPage::styles(), QStringList({"classic", "vinyl", "backdrop", "wave"}));
  EXPECT_EQ(MediaPage::styleLabel("vinyl"), pebra::L("mediaStyle.vinyl"));
  EXPECT_EQ(MediaPage::styleLabel("Vinyl"), "");
}

TEST(MediaPage, SampleReplacesOnlyAnEmptyTitle) {
  pebra::NowPlayingInfo none;
  // An empty title stands for "nothing to show": title and artist both come from the samples, but
  // the source stays "none".
  QVariantMap s = MediaPage::sampleInfo(QVariant::fromValue(none));
  EXPECT_EQ(s.value("title").toString(), pebra::L("mediaStyle.sample.title"));
  EXPECT_EQ(s.value("artist").toString(), pebra::L("mediaStyle.sample.artist"));
  EXPECT_EQ(s.value("source").toString(), "none");

  pebra::NowPlayingInfo playing;
  playing.title = "Song";
  playing.source = "org.example.Player";
  playing.isPlaying = true;
  playing.artworkData = QByteArray("art");
  s = MediaPage::sampleInfo(QVariant::fromValue(playing));
  EXPECT_EQ(s.value("title").toString(), "Song");
  // The artist is empty here too, yet the real title keeps the sample artist out.
  EXPECT_EQ(s.value("artist").toString(), "");
  EXPECT_TRUE(s.value("isPlaying").toBool());
  EXPECT_EQ(s.value("artworkData").toByteArray(), "art");
  // A map of the same fields reads the same.
  EXPECT_EQ(MediaPage::infoMap(QVariant(MediaPage::infoMap(playing))), MediaPage::infoMap(playing));
  EXPECT_EQ(MediaPage::infoMap(QVariant()).value("source").toString(), "none");
}
