#pragma once
// A main window in its own installation folder, with the shared module values as a fresh start
// leaves them.
#include "support/Controls.h"
#include "support/InstallFolder.h"

#include "app/Ana.h"
#include "app/Module1.h"
#include "core/ExamContext.h"
#include "core/Modes.h"
#include "setup/ConstantsWindow.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <memory>

namespace app_tests {

using testing_support::control;

inline void resetModuleValues() {
    Module1::DeletePromptPrefix = QStringLiteral("x");
    Module1::StartMode = 0;
    Module1::LogoOnLists = false;
    Module1::NamesFromFile = false;
    Module1::ReaderFilePath.clear();
    core::examContext() = core::ExamContext{};
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AnaTest : public testing_support::InstallFolderTest {
protected:
    void SetUp() override {
        InstallFolderTest::SetUp();
        resetModuleValues();
    }
    void TearDown() override {
        ana_.reset();
        resetModuleValues();
        InstallFolderTest::TearDown();
    }

    // A window built in the installation folder; started when asked.
    Ana& make() {
        ana_ = std::make_unique<Ana>();
        ana_->setInstallationFolder(folder());
        return *ana_;
    }
    Ana& started() {
        Ana& a = make();
        EXPECT_TRUE(a.Form_Load());
        return a;
    }
    // Started, shown and active, its first activation done.
    Ana& shown() {
        Ana& a = started();
        a.show();
        a.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&a));
        QApplication::processEvents();
        return a;
    }
    Ana& ana() { return *ana_; }

    // A run that found its constants missing or unusable has left the mode's constants window open,
    // holding the menu lock; this leaves it as the user would. The record the window added for an
    // exam that had none is taken away again, so the next case finds the table as it was.
    void leaveConstantsWindow(const QString& expectedName, long recordsBefore) {
        setup::ConstantsWindow* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<setup::ConstantsWindow*>(w); c && c->isVisible()) window = c;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), expectedName);
        EXPECT_TRUE(ana().menusLocked());
        window->Command2_Click();
        EXPECT_FALSE(ana().menusLocked());
        const core::ModeFacts& facts = core::modeFacts(window->mode());
        dao::Database db = dao::Database::open(QString::fromLatin1(facts.databaseFile));
        dao::Recordset rs = db.openTable(QString::fromLatin1(facts.constantsTable));
        if (rs.recordCount() > recordsBefore) {
            rs.moveLast();
            rs.remove();
        }
    }

private:
    std::unique_ptr<Ana> ana_;
};

}  // namespace app_tests
