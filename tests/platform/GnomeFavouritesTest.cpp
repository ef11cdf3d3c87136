// The desktop's favourites read through GSettings, from a schema compiled
// for the test and GIO's in-memory settings.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "support/QtPrinters.h"
#include "platform/Favourites.h"
#include "support/TestEnv.h"

TEST(GnomeFavourites, ReadsTheShellsFavouriteApps) {
  const QString dir = pebra::test::tempRoot() + "/schemas";
  QDir().mkpath(dir);
  QFile schema(dir + "/org.gnome.shell.gschema.xml");
  ASSERT_TRUE(schema.open(QIODevice::WriteOnly));
  schema.write(R"(<schemalist>
  <schema id="org.gnome.shell" path="/org/gnome/shell/">
    <key name="favorite-apps" type="as"><default>['org.example.Mail.desktop', 'files.desktop', 'x y.desktop']</default></key>
  </schema>
</schemalist>
)");
  schema.close();
  QProcess compile;
  compile.start("glib-compile-schemas", {dir});
  ASSERT_TRUE(compile.waitForFinished(30000));
  ASSERT_EQ(compile.exitCode(), 0) << compile.readAllStandardError().toStdString();
  // Before GIO's first use in this process.
  qputenv("GSETTINGS_SCHEMA_DIR", dir.toLocal8Bit());
  qputenv("GSETTINGS_BACKEND", "memory");
  EXPECT_EQ(pebra::platform::GnomeFavourites().favourites(),
            (QStringList{"org.example.Mail.desktop", "files.desktop", "x y.desktop"}));
}
