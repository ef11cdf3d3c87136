// Meeting links in an event's texts.
#include <gtest/gtest.h>

#include "support/QtPrinters.h"
#include "services/MeetingLink.h"

using pebra::MeetingLink;

// Each row is a single text. The rows also fix the form of the result: the host in lower case,
// escapes in upper case (%3a becomes %3A), closing punctuation cut off, but a bracket that has its
// partner, as in Room(1), kept.
TEST(MeetingLink, WhichAddressesCount) {
  struct Case {
    const char* text;
    const char* link;  // nullptr: none
  };
  const Case cases[] = {
      {"Join https://zoom.us/j/123?pwd=x now", "https://zoom.us/j/123?pwd=x"},
      {"https://acme.zoom.us/j/9", "https://acme.zoom.us/j/9"},  // a company subdomain
      {"HTTPS://Meet.Google.com/abc-defg-hij", "https://meet.google.com/abc-defg-hij"},
      {"(https://teams.microsoft.com/l/meetup-join/19%3a1)", "https://teams.microsoft.com/l/meetup-join/19%3A1"},
      {"https://teams.live.com/meet/93.", "https://teams.live.com/meet/93"},
      {"<a href=\"https://whereby.com/room\">", "https://whereby.com/room"},
      {"https://meet.jit.si/Room(1)", "https://meet.jit.si/Room(1)"},
      {"https://x.webex.com/meet/me, thanks", "https://x.webex.com/meet/me"},
      {"http://zoom.us/j/1", nullptr},                   // not https
      {"https://zoom.us", nullptr},                      // bare host
      {"https://zoom.us/", nullptr},                     // path "/" alone
      {"https://zoom.us?j=1", nullptr},
      {"https://example.com/j/1", nullptr},              // unknown host
      {"https://notzoom.us/j/1", nullptr},
      {"https://zoom.us.example.com/j/1", nullptr},
      {"https://zoom.us@evil.example/j/1", nullptr},      // user info: the host is evil.example
      {"https://user:pw@zoom.us/j/1", "https://user:pw@zoom.us/j/1"},
      {"https://", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto link = MeetingLink::find({QString::fromUtf8(c.text)});
    if (!c.link) {
      // The message dereferences the link, which is fine because gtest evaluates it only when the
      // check fails, and then there is a link.
      EXPECT_FALSE(link) << c.text << " gave " << link->toString().toStdString();
    } else {
      // Stops the test here, since the next line dereferences the result.
      ASSERT_TRUE(link) << c.text;
      EXPECT_EQ(link->toString(), QString::fromUtf8(c.link)) << c.text;
    }
  }
}

TEST(MeetingLink, FirstTextWithALinkWins) {
  const QString zoom = "https://zoom.us/j/1", meet = "https://meet.google.com/a-b-c";
  // Other addresses in the same text are skipped, and the earlier text wins over the later one.
  EXPECT_EQ(MeetingLink::find({QString(), "https://example.org/x " + zoom, meet})->toString(), zoom);
  EXPECT_EQ(MeetingLink::find({"https://example.org/event", "Room 4", "Notes: " + meet})->toString(), meet);
  // A right host without a path does not end the search within its text.
  EXPECT_EQ(MeetingLink::find({"", "https://zoom.us/ then " + zoom})->toString(), zoom);
  EXPECT_FALSE(MeetingLink::find({}));
  // The table above finds links on seven domains; adding a host changes this count and calls for a
  // new row.
  EXPECT_EQ(MeetingLink::hosts().size(), 7);
}
