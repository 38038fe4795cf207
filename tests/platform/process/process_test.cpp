// Starting an outside program: only an executable file named by its absolute path, its arguments
// handed over as they are, with no shell to read them and no search of the program path.
#include "platform/process/Process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ProcessTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void writeProgram(const QString& name, const QByteArray& script, bool executable = true) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script);
        f.close();
        QFile::setPermissions(path(name), executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     : QFile::ReadOwner | QFile::WriteOwner);
    }
    bool waitFor(const QString& name) {
        for (int i = 0; i < 300 && !QFile::exists(path(name)); ++i)
            QTest::qWait(10);
        return QFile::exists(path(name));
    }
    QTemporaryDir dir;
};

TEST_F(ProcessTest, StartsTheProgramWithItsArgumentsAsTheyAre) {
    // The stand-in writes its first argument into args.txt in the folder it runs in.
    writeProgram(QStringLiteral("prog"), "#!/bin/sh\nprintf '%s' \"$1\" > args.txt\n");
    const QString argument = QStringLiteral("$(touch injected); x");
    ASSERT_TRUE(process::startDetached(path(QStringLiteral("prog")), {argument}, dir.path()));
    ASSERT_TRUE(waitFor(QStringLiteral("args.txt")));
    QTest::qWait(50);
    QFile f(path(QStringLiteral("args.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), argument);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("injected"))));
}

TEST_F(ProcessTest, RefusesWhatIsNotAnExecutableFileByAbsolutePath) {
    writeProgram(QStringLiteral("plain"), "#!/bin/sh\ntouch ran\n", false);
    const QString shell = QStringLiteral("sh");  // found on the program path, which is never searched
    for (const QString& program : {path(QStringLiteral("missing")), path(QStringLiteral("plain")), dir.path(), shell,
                                   QStringLiteral("plain")})
        EXPECT_FALSE(process::startDetached(program, {}, dir.path())) << program.toStdString();
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ran"))));
}

}  // namespace
