#pragma once
// The main window: start-up, activation and ending, the menus and the toolbar, the three modes and
// the caption, the menu lock, the status line and the progress display. It coordinates: every
// panel of another subsystem is its own class in that subsystem's folder, and the commands of
// other subsystems are forwarded to them.
//
// The window's methods are spread over several files: Ana.cpp (frame, start-up, modes, lock,
// toolbar, small commands), Ana_progress.cpp (the progress display), Ana_activation.cpp (coming
// back to the window), Ana_exam.cpp (exam chooser, compaction, exam deletion),
// Ana_evaluation.cpp (the evaluation command), Ana_reports.cpp (report choice), Ana_keys.cpp (the
// answer-key panels), Ana_analysis.cpp (question analysis and the report side's selections).
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

#include "app/clsDialog.h"
#include "core/ExamContext.h"
#include "core/RunningJob.h"
#include "core/WindowServices.h"
#include "db/ExamRecords.h"
#include "db/InstallationLock.h"
#include "db/OpenDatabases.h"
#include "platform/dao/Dao.h"
#include "platform/forms/DataControl.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class QWidget;
namespace legacy {
struct StoredTableDef;
}
namespace app {
class ExamChooser;
}
namespace checking {
struct CheckServices;
class ZovaCheckPanel;
}
namespace forms {
class KeyFilter;
}
namespace evaluation {
class ZovaPassPanel;
}
namespace reports {
class EarlierExamsPanel;
class MissedQuestionPanel;
class ReportChoices;
class ReportChoicePanel;
class ReportViewers;
}
namespace setup {
class AnswerKeyPanel;
}

class Ana : public QMainWindow, public core::MenuLock, public core::ProgressDisplay {
    Q_OBJECT

public:
    // Builds the window as designed (menus, toolbar, status bar, hidden panels); opens nothing.
    explicit Ana(QWidget* parent = nullptr);
    ~Ana() override;


    // The folder start-up makes current; empty: the folder of the program file.
    void setInstallationFolder(const QString& folder) { installationFolder_ = folder; }
    // The window's client area below the menu bar, toolbar included: panels are placed on it at
    // their twips from its top left corner.
    QWidget* client() const { return client_; }

    // ---- Start-up, activation and ending --------------------------------------------------------

    // Start-up, run once before the window is shown. Returns false when it ended the program
    // (another copy runs on the folder, the folder cannot be written, a database is held by
    // another program, "Önemli Bir dosya silinmiş"): the window must then not be shown.
    bool Form_Load();
    // The activation step: applies the start mode while ilkgecis is set.
    void Form_Activate();
    // Esc (27) ends the program at once; any other code comes back upper-cased: "a" to "z" as "A"
    // to "Z" ("i" as "I"), the Turkish letters of code page 1254 as their own upper case
    // (characters without case unchanged).
    int FilterKeyUpperCase(int KeyAscii, int unused = 0);
    // Puts a text box under the key filter: Esc typed there ends the program, letters become upper
    // case. The answer-key and read-sheet panels register their boxes here.
    void registerUpperCaseBox(QWidget* box);
    // Sets cancel exactly while the menu lock is held.
    void Form_QueryUnload(bool& Cancel, int UnloadMode);
    void cikis_Click();

    // ---- Settings file (sinav.ini) --------------------------------------------------------------
    void ReadSinavIni();
    // Creates or overwrites the file with the single line "Zivode=1". Throws std::runtime_error.
    void WriteDefaultSinavIni();

    // ---- Older result layouts -------------------------------------------------------------------
    // Forwarded to legacy/ (Ana_legacy.cpp); no command calls them.
    void CreateFourSubjectResultTable(const QString& strTableName);
    void AddTopicFieldsToResultTable(const QString& strTableName);
    void AppendDeleteField(const legacy::StoredTableDef* tdfTemp, const QString& strCommand, const QString& strName,
                           std::optional<dao::FieldType> varType = {}, std::optional<int> varSize = {});

    // ---- Modes and the caption ------------------------------------------------------------------
    void YUX_Click();
    void zova2_Click();
    void zoz_Click();
    // The mode whose item is checked (the items tested in menu order).
    core::Mode checkedMode() const;
    // The exam chooser's "İptal" (Ana_exam.cpp).
    void Command45_Click();

    // ---- Menu lock, status line, progress display -----------------------------------------------
    // Enables or disables the three menus and the toolbar (Module1::DisableMainMenus and
    // EnableMainMenus); the lock is held exactly while "&Sınav" is disabled.
    void setMainMenusEnabled(bool enabled) override;
    bool menusLocked() const override;
    // Sets the status text and repaints the status line so it shows at once.
    void setStatus(const QString& text);
    QString status() const;
    void ShowProgress() override;
    // Shows Int(100 × ProgressDone / ProgressTotal) while it is below 100; with a total of 0 the
    // digits keep what they show.
    void UpdateProgress();
    void HideProgress() override;
    void setProgress(double done, long total) override;
    // The digit each of the two shown pictures holds (tens, units), for tests and the screen.
    int progressTensDigit() const;
    int progressUnitsDigit() const;

    // ---- Toolbar and small commands -------------------------------------------------------------
    // Dispatches a toolbar click by the button's key (exact, with case); unknown keys do nothing.
    void Toolbar1_ButtonClick(const QString& key);
    using Command = void (Ana::*)();
    // The handler a toolbar key runs; nullptr for the separators and unknown keys.
    static Command commandForKey(const QString& key);
    void Toolbar1_MouseMove();
    void fullScreenSwitch();
    void ipucu_Click();

    // ---- Commands of other subsystems, wired to the menus and the toolbar ----------------------
    void grupgir_Click();             // group codes
    void cevap_Click();               // answer keys (Ana_keys.cpp)
    void sabit_Click();               // exam constants
    void optik_Click();               // reader program
    void kontrol_Click();             // read-sheet check
    void karneliste_Click();          // report choice
    void ShowExamSelectionFrame();    // earlier-exam selection (toolbar key "detay", no button)
    void fre1_Click();                // question analysis (hidden items)
    void fre2_Click();
    void sinavdegis_Click();          // Ana_exam.cpp
    void dosduz_Click();              // Ana_exam.cpp
    void sinavsil_Click();            // Ana_exam.cpp
    void degerlendirme_Click();       // Ana_evaluation.cpp
    // "İptal" of the first mode's pass panel (Frame6; Ana_zova.cpp).
    void Command11_Click();
    // After a run found the exam's constants missing: opens the mode's constants window and says
    // whether that window now holds the menu lock (Ana_constants.cpp).
    bool OpenConstantsWindowForEvaluation();

    // ---- Question analysis and the report side's selections (Ana_analysis.cpp) ----------------
    // True when the last question analysis ran to its end.
    bool analysisDone() const { return AnalysisDone; }
    // Appends the item-analysis fields to frekansF; nothing calls it. Throws dao::Error.
    void AddItemAnalysisFields();
    // The missed-question panel (Frame12), shown in the first mode only; no command reaches it.
    void ShowMissedQuestionFrame();
    reports::MissedQuestionPanel* missedQuestionPanel();
    // The earlier-exams panel (Frame4), made on first use; ShowExamSelectionFrame opens it.
    reports::EarlierExamsPanel* earlierExamsPanel();

    // ---- What start-up opens and keeps for the run ----------------------------------------------
    // The databases and shared recordsets live in db/; the window's commands hand a subsystem
    // only the files and tables it works on.
    db::OpenDatabases& databases() { return databases_; }
    // The values of the running job (progress, sheet count, the exam's dy and top score).
    core::RunningJob& job() { return job_; }
    const core::RunningJob& job() const { return job_; }

    // ---- Panels of other subsystems, made on first use -----------------------------------------
    // The report-choice panel of a mode (Frame3, Frame10, Frame9; Ana_reports.cpp).
    reports::ReportChoicePanel* reportPanel(core::Mode mode);
    // The twelve report viewer windows the panels open.
    reports::ReportViewers* reportViewers();

    // ---- State of the run ---------------------------------------------------------------------
    // The data controls of the data-bound panels; start-up points them at their files and a panel
    // opens its own on first use.
    forms::DataControl& checkPanelData() { return Data1; }  // first mode's check panel
    forms::DataControl& answerKeyData(core::Mode mode);
    // 1 while the course-achievement order is "Grup No": its lists open the grouped variants.
    std::int16_t listByGroup() const { return ListByGroup; }
    // The AnswerCodeTable, built at start-up.
    const QStringList& answerCodes() const { return AnswerCodes; }
    // Set from start-up until the exam chooser first confirms a number; while it is set, the
    // activation step applies the start mode.
    bool firstPass() const { return ilkgecis; }
    void setFirstPass(bool on) { ilkgecis = on; }
    // The file-open dialog of the evaluations; made on first use, kept for the run.
    clsDialog& fileDialog();
    // Sets the status text; it shows with the window's next repaint.
    void setStatusText(const QString& text);

    // The window's client size as designed, in twips.
    static constexpr int kClientWidthTwips = 11115;
    static constexpr int kClientHeightTwips = 7995;

private:
    // ---- Steps that only the window's own files take ------------------------------------------
    void Form_KeyUp(int KeyCode, int Shift);
    // Database steps of start-up, forwarded to db/.
    void UpgradeDatabaseSchema();
    void CreateOgrenciTable();
    void AddBookletField(const QString& table);
    void UpdateMainCaption();
    // Defined with the exam chooser (Ana_exam.cpp).
    void ShowExamNumberChooser();
    // Shows the chooser; when it cannot read the mode's exams it says so (in Turkish, the engine's
    // text on a line of its own) and returns false. Every command that opens the chooser goes
    // through here.
    bool openExamChooser();
    // The chooser's "Tamam": confirms the text of Combo12 (Ana_exam.cpp).
    void Command44_Click();
    void gensab_Click();
    void ShowReadSheetRecord();       // first mode's check panel (Ana_checking.cpp)
    // What a check screen of the mode needs of this window (Ana_checking.cpp).
    checking::CheckServices checkServices(core::Mode mode);
    // The second mode's evaluation run (Ana_evaluation.cpp).
    void EvaluateZova2Exam();
    // The run of the part the first mode's pass panel chose, which its "Tamam" starts (Ana_zova.cpp).
    void EvaluateZovaPart();
    // The pass panel, made on first use; ShowZovaPassPanel opens it with no option chosen.
    evaluation::ZovaPassPanel* zovaPassPanel();
    void ShowZovaPassPanel();
    // The course-achievement evaluation run (Ana_evaluation.cpp); its result table is the one the
    // databases hand out for the mode.
    void EvaluateDersBasariExam();
    // The runs of fre1 (into Frekans) and fre2 (into Frekans1 by group) of the mode's database;
    // each sets AnalysisDone.
    void AnalyzeZovaQuestions();
    void AnalyzeDersBasariQuestions();
    void AnalyzeZovaQuestionsByGroup();
    void AnalyzeDersBasariQuestionsByGroup();
    // Makes the exam chooser (Frame13) and the report-choice lists that confirming an exam resets,
    // once; the constructor runs it.
    void buildExamPanels();
    app::ExamChooser* examChooser();
    // Makes the first mode's check panel (Frame2) once.
    checking::ZovaCheckPanel* checkPanel();
    // The answer-key panel of a mode (Frame1, Frame7, Frame8; Ana_keys.cpp).
    setup::AnswerKeyPanel* answerKeyPanel(core::Mode mode);

    db::OpenDatabases databases_;
    core::RunningJob job_;

    // The data controls of the data-bound panels.
    forms::DataControl Data1{QStringLiteral("select * from [YUGECICI]")};  // first mode's check panel
    forms::DataControl Data2{QStringLiteral("cevap2")};                    // second mode's key panel
    forms::DataControl Data3{QStringLiteral("select * from [Cevap]")};     // course-achievement key panel
    forms::DataControl datPrimaryRS{QStringLiteral("select * from [Cevap]")};  // first mode's key panel

    QStringList AnswerCodes;
    bool ilkgecis = false;
    std::unique_ptr<clsDialog> FileDialog;
    bool AnalysisDone = false;
    std::int16_t ListByGroup = 0;

    // ---- Controls (objectNames as designed) ----------------------------------------------------
    QMenu* sinav = nullptr;
    QMenu* bilgi = nullptr;
    QMenu* raporlar1 = nullptr;
    QAction* YUX = nullptr;
    QAction* zova2 = nullptr;
    QAction* zoz = nullptr;
    QAction* grupgir = nullptr;
    QAction* dosduz = nullptr;
    QAction* sinavdegis = nullptr;
    QAction* sinavsil = nullptr;
    QAction* ipucu = nullptr;
    QAction* gensab = nullptr;
    QAction* cikis = nullptr;
    QAction* cevap = nullptr;
    QAction* sabit = nullptr;
    QAction* optik = nullptr;
    QAction* kontrol = nullptr;
    QAction* degerlendirme = nullptr;
    QAction* karneliste = nullptr;
    QAction* fre1 = nullptr;
    QAction* fre2 = nullptr;
    QAction* OgrFrek = nullptr;
    QAction* pugrgraf = nullptr;
    QAction* degrgraf = nullptr;
    QAction* grbbaz_tum = nullptr;
    QAction* ogrbaztum = nullptr;
    QAction* grbaztum = nullptr;

    QToolBar* Toolbar1 = nullptr;
    QFrame* Picture1 = nullptr;   // status bar
    QLabel* staLabel = nullptr;   // status text
    QLabel* Label33 = nullptr;    // "Sürüm 2.11"
    QFrame* Frame5 = nullptr;     // progress panel
    // 0..9 the digit pictures (never shown), 10 the units and 11 the tens digit on Frame5.
    std::array<QLabel*, 12> Image13{};

    // Panels placed by their own subsystems' code; nullptr until made.
    QWidget* Frame13 = nullptr;   // exam chooser (Ana_exam.cpp)
    // The sort lists Combo2, Combo4, Combo6 and the multi-exam lists List1, List2 with the picked
    // exams (reports/ReportChoices.h); the report panels place them.
    reports::ReportChoices* reportChoices = nullptr;
    checking::ZovaCheckPanel* Frame2 = nullptr;  // first mode's read-sheet check panel (Ana_checking.cpp)
    evaluation::ZovaPassPanel* Frame6 = nullptr;  // first mode's pass panel (Ana_zova.cpp)
    // By core::modeIndex: the report-choice panels Frame3, Frame10, Frame9 and the answer-key panels
    // Frame1, Frame7, Frame8 with their data controls.
    std::array<reports::ReportChoicePanel*, 3> reportPanels_{};
    std::array<setup::AnswerKeyPanel*, 3> answerKeyPanels_{};
    const std::array<forms::DataControl*, 3> answerKeyData_{&datPrimaryRS, &Data2, &Data3};
    reports::MissedQuestionPanel* Frame12 = nullptr;
    reports::EarlierExamsPanel* Frame4 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::ExamRecordsets examRecordsets(core::Mode mode) { return databases_.examRecordsets(mode); }

    // Keys that went down in the window itself: the release of a key pressed in a box that has
    // closed since (Esc on a message box) is not the window's.
    QSet<int> keysPressedHere_;

    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildProgressPanel();
    void switchMode(core::Mode mode);
    void setDigit(int element, int digit);
    void trackActivation();
    void windowActivated();
    void modalWindowClosed();
    void checkModalReturn(int loopLevel, bool boxClosedEarlier, bool retried);
    void fixNormalSize();
    void questionAnalysisCommand(bool byGroup);
    void analyzeQuestions(core::Mode mode, bool byGroup);

    QWidget* client_ = nullptr;
    QString installationFolder_;
    reports::ReportViewers* reportViewers_ = nullptr;
    // Set when a window of the program other than this one was last active, so the next
    // activation of this window counts as coming back to it.
    bool otherWindowActive_ = true;
    // A modal window of the program has just closed and its return is not handled yet.
    bool returnPending_ = false;

    // Held from start-up to the end: one running copy per installation folder.
    db::InstallationLock installationLock_;
    forms::KeyFilter* keyFilter_ = nullptr;
    QAction* fullscr_ = nullptr;
    std::array<int, 12> digitShown_{};
};
