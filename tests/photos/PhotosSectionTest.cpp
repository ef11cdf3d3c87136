/*
 * Checks the texts of the photos section and its rule for submitting a password, through static
 * functions and without any window or request. Texts depend on a language kept in the standard
 * UserDefaults, so a scope object sets it while they are compared and removes it afterwards.
 */
#include <gtest/gtest.h>

#include "core/Format.h"
#include "core/Localization.h"
#include "core/UserDefaults.h"
#include "photos/PhotosSection.h"

namespace pebra {
namespace {

struct Language {
  explicit Language(const char* code) { UserDefaults::standard().setValue("pebra.lang", QString::fromLatin1(code)); }
  // The key is removed, not put back to an earlier value, so two of these objects must not
  // overlap.
  ~Language() { UserDefaults::standard().remove("pebra.lang"); }
};

TEST(PhotosSection, TextsFollowTheLanguageButTheHeader) {
  for (const char* code : {"en", "vi", "zh"}) {
    SCOPED_TRACE(code);
    Language language(code);
    EXPECT_EQ(PhotosSection::header(), "Vistrel");
    EXPECT_EQ(PhotosSection::detail(false, 1234), format(L("photos.count"), {1234}));
    EXPECT_TRUE(PhotosSection::detail(false, 1234).contains("1234"));
    EXPECT_EQ(PhotosSection::detail(true, 1234), L("photos.loading"));
    EXPECT_EQ(PhotosSection::problemText("password"), L("photos.wrong"));
    EXPECT_EQ(PhotosSection::problemText("offline"), L("photos.offline"));
    EXPECT_EQ(PhotosSection::problemText("server"), L("photos.server"));
    EXPECT_EQ(PhotosSection::problemText(""), "");
  }
  // The loop compares with L itself and would pass even if L returned its keys unchanged; the
  // literal texts here rule that out.
  Language english("en");
  EXPECT_EQ(PhotosSection::detail(false, 1234), "1234 items");
  EXPECT_EQ(PhotosSection::problemText("password"), "Wrong password");
  EXPECT_EQ(PhotosSection::problemText("offline"), "Cannot reach Vistrel");
  EXPECT_EQ(PhotosSection::problemText("server"), "Vistrel answered with an error, try again later");
}

TEST(PhotosSection, SignInNeedsAPasswordAndNoLoading) {
  EXPECT_FALSE(PhotosSection::canSubmit("", false));
  EXPECT_FALSE(PhotosSection::canSubmit("pw", true));
  // A single space counts as a password: the input is not trimmed.
  EXPECT_TRUE(PhotosSection::canSubmit(" ", false));
}

}  // namespace
}  // namespace pebra
