#include "FakeFileManagerBus.h"
#include "GuiTestApplication.h"
#include "QStringPrinter.h"
#include "foundation/FileManagerProperties.h"

#include <gtest/gtest.h>

TEST(FileManagerPropertiesTest, TheFileManagerIsAskedWithTheFilesAddressAndItsRefusalIsTold) {
    GuiTestApplication();
    FakeFileManagerBus bus;
    ASSERT_TRUE(bus.Started());
    const QString path = u"/photos/a b#1.jpg"_qs;
    QString error;
    EXPECT_FALSE(CFileManagerProperties::Show(path, &error)) << "no file manager on the bus";
    EXPECT_TRUE(error.isEmpty());

    ASSERT_TRUE(bus.AddFileManager());
    EXPECT_TRUE(CFileManagerProperties::Show(path, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(bus.FileManager().Calls(), QStringList{u"ShowItemProperties file:///photos/a%20b%231.jpg"_qs});

    bus.FileManager().failing = true;
    EXPECT_FALSE(CFileManagerProperties::Show(path, &error));
    EXPECT_TRUE(error.contains(u"the stand-in refused"_qs)) << error.toStdString();
}

TEST(FileManagerPropertiesTest, WithoutASessionBusNothingIsAsked) {
    GuiTestApplication();
    const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const TempFolder folder;
    qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName(u"unix:path="_qs + folder.Path(u"none")));
    QString error;
    EXPECT_FALSE(CFileManagerProperties::Show(u"/photos/a.jpg"_qs, &error));
    EXPECT_TRUE(error.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
}
