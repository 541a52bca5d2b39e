// The run notes dialog: the texts go into the run only on OK, the company
// and site become the next run's defaults, a locked run keeps its operator,
// company and site, the lock holds once set, and the picture can be chosen
// (large ones offered for shrinking) and removed, its path kept.
#include "kalvix/dialogs/ui/runfile/vekfile_notes_dlg.h"
#include "kalvix/dialogs/ui/runfile/tests/picture_prompt_script.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vekfile_notes_dlg_test {
namespace {

namespace fs = std::filesystem;

// Holds a run with known notes, operator, company and site, and the options the dialog reaches
// through the fake services. The picture script base supplies the path to choose, answers the
// shrink question and records what was asked. Tests compare the run before and after OnOK or
// OnCancel, since the dialog edits its own copies until then.
class VekfileNotes : public ::testing::Test, protected CPicturePromptScript
{
protected:
    VekfileNotes()
    {
        // Qt widgets need an application object, so this comes before any dialog is made.
        kalvix::ui::test::App();
        // A plain pointer, so a test may swap in other options but must put these back before its
        // own go out of scope.
        m_app.options = &m_options;
        m_folder = fs::path(testing::TempDir()) / "vekfile_notes";
        fs::create_directories(m_folder);
        run = std::make_unique<CVekfile>(0);
        // The simplified form keeps its process and product names in the process file, not in the
        // run itself.
        run->SetProcessFile(new CProcessFile);
        run->SetNotes("first notes");
        run->SetOperatorName("Ann");
        run->m_strCompany = "Works";
        run->m_strSite = "Hall 2";
    }
    std::string Picture(const char* name, int width, int height) { return WritePicture(m_folder, name, width, height); }
    // Shows the dialog without a modal loop, so control returns to the test, which then plays the
    // user by filling fields and calling OnOK or OnCancel.
    static void Open(CVekfileNotesDlg& dialog)
    {
        dialog.show();   // initialises the dialog
        QApplication::processEvents();
    }

    CFakeAppServices m_app;
    CGlobalOptions m_options;
    fs::path m_folder;
    std::unique_ptr<CVekfile> run;
};

TEST_F(VekfileNotes, TextsGoIntoTheRunOnlyOnOkAndBecomeTheDefaults)
{
    {
        CVekfileNotesDlg dialog(run.get(), 0);
        Open(dialog);
        EXPECT_EQ(dialog.GetNotesEdit()->toPlainText(), QString("first notes"));
        EXPECT_EQ(dialog.GetSiteEdit()->text(), QString("Hall 2"));
        EXPECT_EQ(dialog.GetProcessEdit(), nullptr);   // the full form has no simplified names
        dialog.GetNotesEdit()->setPlainText("changed");
        dialog.GetLockBox()->setChecked(true);
        dialog.OnCancel();
    }
    EXPECT_EQ(run->GetNotes(), CString("first notes"));
    EXPECT_EQ(run->m_bDetailsLocked, 0);   // a lock ticked and cancelled does not hold

    // A second dialog starts from the run again, so nothing typed into the cancelled one carries
    // over.
    CVekfileNotesDlg dialog(run.get(), 0);
    Open(dialog);
    dialog.GetNotesEdit()->setPlainText("Line 3, second shift");
    dialog.GetOperatorEdit()->setText("Bea");
    dialog.GetCompanyEdit()->setText("Kalvix Works");
    dialog.GetSiteEdit()->setText("Hall 3");
    dialog.OnOK();
    EXPECT_EQ(run->GetNotes(), CString("Line 3, second shift"));
    EXPECT_EQ(run->GetOperatorName(), CString("Bea"));
    EXPECT_EQ(run->m_strCompany, CString("Kalvix Works"));
    // The defaults are written on the same OK as the run, into the options that m_app points at.
    EXPECT_EQ(m_options.GetDefaultSite(), CString("Hall 3"));
    EXPECT_EQ(m_options.GetDefaultCompanyName(), CString("Kalvix Works"));
}

TEST_F(VekfileNotes, ZoneTemperaturesShowForOvensAndTheEditorsChangesReachTheRunOnOk)
{
    // The second list is one short: its missing value is not set.
    run->AddNotesPair(200.0, 190.0);
    // Adds to the first list alone, leaving X with {200, 210} and Y with {190}.
    run->m_adNotesX.push_back(210.0);
    // Only ovens note zone temperatures.
    for (int family : {static_cast<int>(kFamilyReflow), static_cast<int>(kFamilyOven)}) {
        CGlobalOptions options(family);
        m_app.options = &options;
        CVekfileNotesDlg dialog(run.get(), 0);
        Open(dialog);
        // In the full form the button exists for either family and is merely hidden, so GetDlgItem
        // can be dereferenced here; the simplified form has no such button.
        EXPECT_EQ(dialog.GetDlgItem(CVekfileNotesDlg::IDC_EDIT_ZONES)->isHidden(), family != kFamilyOven) << family;
        // Opening the dialog pads its copy of the second list to the length of the first,
        // whichever family is set. Later code may therefore index both lists alike.
        ASSERT_EQ(dialog.GetZoneSecondValues().size(), 2u);
        EXPECT_EQ(dialog.GetZoneSecondValues()[1], kUnsetInvalid);
        dialog.OnCancel();
    }
    // The loop's options are gone by now, so the pointer must return to the fixture's before
    // another dialog opens.
    m_app.options = &m_options;
    EXPECT_EQ(run->m_adNotesY.size(), 1u) << "Cancel leaves the lists";

    // The editor works on the dialog's pairs, given the run's oven and recipe.
    const COven* givenOven = nullptr;
    const CRecipe* givenRecipe = nullptr;
    // Stands in for the zone editor. The two vectors are references to the dialog's own lists, so
    // a write here changes the dialog and not yet the run; second[1] exists thanks to the padding.
    SetZoneTemperatureEditor([&](QWidget*, const COven* oven, const CRecipe* recipe, std::vector<double>& first,
                                 std::vector<double>& second) {
        givenOven = oven;
        givenRecipe = recipe;
        EXPECT_EQ(first.size(), 2u);
        second[1] = 205.0;
    });
    CVekfileNotesDlg dialog(run.get(), 0);
    Open(dialog);
    dialog.OnEditZoneTemperatures();
    // An empty function removes the editor. The hook outlives this test while the lambda refers to
    // its locals, so it must not stay set.
    SetZoneTemperatureEditor({});
    EXPECT_EQ(givenOven, run->GetOven());
    EXPECT_EQ(givenRecipe, run->GetRecipe());
    EXPECT_EQ(dialog.GetZoneSecondValues()[1], 205.0);
    EXPECT_EQ(run->m_adNotesY.size(), 1u) << "the run changes only on OK";
    // OK copies both lists back: X stays {200, 210} and Y grows from {190} to {190, 205}.
    dialog.OnOK();
    ASSERT_EQ(run->m_adNotesX.size(), 2u);
    ASSERT_EQ(run->m_adNotesY.size(), 2u);
    EXPECT_EQ(run->m_adNotesX[1], 210.0);
    EXPECT_EQ(run->m_adNotesY[0], 190.0);
    EXPECT_EQ(run->m_adNotesY[1], 205.0);
}

TEST_F(VekfileNotes, OkWritesASecondListShorterThanTheFirstBackAsNotSetValues)
{
    run->AddNotesPair(200.0, 190.0);
    run->m_adNotesX.push_back(210.0);
    CVekfileNotesDlg dialog(run.get(), 0);
    Open(dialog);
    // The zone editor is never opened here; OK alone evens out the lists, so Y goes from {190} to
    // {190, kUnsetInvalid} and the pairs match by index from then on.
    dialog.OnOK();
    ASSERT_EQ(run->m_adNotesY.size(), 2u);
    EXPECT_EQ(run->m_adNotesX[1], 210.0);
    EXPECT_EQ(run->m_adNotesY[1], kUnsetInvalid);
}

TEST_F(VekfileNotes, AFurnaceSurveysReportTakesTheNotes)
{
    for (const int runType : {1, 0}) {
        SCOPED_TRACE(runType);
        run->SetRunType(runType);
        // Cleared on each pass: the text written for run type 1 would otherwise still be there
        // when type 0 is checked, and type 0 must leave it empty.
        run->SetSurveyNotes("");
        CVekfileNotesDlg dialog(run.get(), 0);
        Open(dialog);
        dialog.GetNotesEdit()->setPlainText("kiln 3 after repair");
        dialog.OnOK();
        // Type 1 is the furnace survey, whose report gets a copy of the notes; type 0 leaves the
        // survey notes alone.
        EXPECT_EQ(run->GetSurveyNotes(), CString(runType == 1 ? "kiln 3 after repair" : ""));
    }
}

TEST_F(VekfileNotes, ALockedRunKeepsItsOperatorCompanyAndSite)
{
    {
        CVekfileNotesDlg dialog(run.get(), 0);
        Open(dialog);
        // The tick takes effect in the run on OK; the next dialog reads it when it opens.
        dialog.GetLockBox()->setChecked(true);
        dialog.OnOK();
    }
    ASSERT_EQ(run->m_bDetailsLocked, 1);
    CVekfileNotesDlg dialog(run.get(), 0);
    Open(dialog);
    // The locked fields are read-only but still present and filled. The lock box is hidden rather
    // than missing, so its getter stays valid in this form, and a text takes its place.
    EXPECT_TRUE(dialog.GetOperatorEdit()->isReadOnly());
    EXPECT_TRUE(dialog.GetCompanyEdit()->isReadOnly());
    EXPECT_TRUE(dialog.GetSiteEdit()->isReadOnly());
    EXPECT_FALSE(dialog.GetNotesEdit()->isReadOnly());
    EXPECT_TRUE(dialog.GetLockBox()->isHidden());
    EXPECT_FALSE(dialog.GetLockedText()->isHidden());
    dialog.GetNotesEdit()->setPlainText("notes stay editable");
    dialog.OnOK();
    EXPECT_EQ(run->GetNotes(), CString("notes stay editable"));
    // OK from a dialog whose lock box is hidden must not clear the lock.
    EXPECT_EQ(run->m_bDetailsLocked, 1);
}

TEST_F(VekfileNotes, APictureIsChosenOfferedForShrinkingAndRemovedWithItsPathKept)
{
    // The script has to be ready before OnChoosePicture, which asks for the path and then whether
    // to shrink.
    answer = IDYES;
    nextPath = Picture("furnace.png", 800, 200);
    {
        CVekfileNotesDlg dialog(run.get(), 0);
        Open(dialog);
        EXPECT_FALSE(dialog.GetRemoveButton()->isEnabled());
        dialog.OnChoosePicture();
        // Exactly one question was asked, the shrink offer; answering yes brings the 800 wide
        // picture down to 400.
        EXPECT_EQ(asked, std::vector<UINT>{1598});
        ASSERT_NE(dialog.GetPicture(), nullptr);
        EXPECT_EQ(dialog.GetPicture()->Width(), 400);
        EXPECT_TRUE(dialog.GetRemoveButton()->isEnabled());
        dialog.OnOK();
    }
    ASSERT_NE(run->GetNotesImage(), nullptr);
    EXPECT_EQ(run->m_strNotesImageName, CString(nextPath.c_str()));
    CVekfileNotesDlg dialog(run.get(), 0);
    Open(dialog);
    ASSERT_NE(dialog.GetPicture(), nullptr);   // the run's picture, copied
    // Removing clears the dialog's picture and disables the button; the run is checked after OK.
    dialog.OnRemovePicture();
    EXPECT_FALSE(dialog.GetRemoveButton()->isEnabled());
    dialog.OnOK();
    EXPECT_EQ(run->GetNotesImage(), nullptr);
    // The image is gone but its path stays, so a null image does not mean an empty name.
    EXPECT_EQ(run->m_strNotesImageName, CString(nextPath.c_str()));
}

TEST_F(VekfileNotes, TheSimplifiedFormEditsTheSimplifiedNamesAndNothingOpensWithoutARun)
{
    CVekfileNotesDlg dialog(run.get(), 1);
    Open(dialog);
    // Controls the simplified form lacks give a null pointer, so callers must test for it before
    // use.
    EXPECT_EQ(dialog.GetLockBox(), nullptr);
    ASSERT_NE(dialog.GetProcessEdit(), nullptr);
    dialog.GetProcessEdit()->setText("Reflow A");
    dialog.GetProductEdit()->setText("Board 7");
    dialog.OnOK();
    EXPECT_EQ(run->GetProcessFile()->GetProcessLite(), CString("Reflow A"));
    EXPECT_EQ(run->GetProcessFile()->GetProductLite(), CString("Board 7"));
    // This run was given no process file, and it is turned away with IDCANCEL just like a null
    // run, without waiting on a dialog.
    CVekfile bare(0);
    EXPECT_EQ(RunVekfileNotes(&bare, 0, nullptr), IDCANCEL);
    EXPECT_EQ(RunVekfileNotes(nullptr, 0, nullptr), IDCANCEL);
}

// A predicted profile: only its notes and operator, taken on OK; the
// operator also names the predicted run. Cancel or no predictor changes
// nothing.
TEST_F(VekfileNotes, APredictionEditsItsNotesAndOperatorOnly)
{
    CPredictor predictor;
    predictor.SetDescription("bench board");
    predictor.SetPredictionName("first try");
    // Handed to the predictor below; the pointer is kept to read the operator name after OK.
    auto* predicted = new CVekfile(0);
    predicted->SetOperatorName("first try");
    predictor.AdoptPredictedRun(predicted);
    {
        // The constructor that takes a predictor selects the prediction mode by itself; no mode
        // number is passed.
        CVekfileNotesDlg dialog(&predictor);
        Open(dialog);
        EXPECT_EQ(dialog.GetMode(), int(CVekfileNotesDlg::kModePrediction));
        EXPECT_EQ(dialog.GetDlgItem(CVekfileNotesDlg::IDC_COMPANY), nullptr);
        EXPECT_EQ(dialog.GetDlgItem(CVekfileNotesDlg::IDC_CHOOSE_PICTURE), nullptr);
        EXPECT_EQ(dialog.GetLockBox(), nullptr);
        EXPECT_EQ(dialog.GetNotesEdit()->toPlainText(), QString("bench board"));
        EXPECT_EQ(dialog.GetOperatorEdit()->text(), QString("first try"));
        dialog.GetNotesEdit()->setPlainText("changed");
        dialog.OnCancel();
    }
    EXPECT_EQ(predictor.GetDescription(), CString("bench board"));
    {
        CVekfileNotesDlg dialog(&predictor);
        Open(dialog);
        dialog.GetNotesEdit()->setPlainText("line 3, second board");
        dialog.GetOperatorEdit()->setText("Bea");
        dialog.OnOK();
    }
    EXPECT_EQ(predictor.GetDescription(), CString("line 3, second board"));
    EXPECT_EQ(predictor.GetPredictionName(), CString("Bea"));
    // One operator field feeds two places: the prediction's name and the operator of the predicted
    // run.
    EXPECT_EQ(predicted->GetOperatorName(), CString("Bea"));
    EXPECT_EQ(RunPredictionNotes(nullptr, nullptr), IDCANCEL);
}

// Text with accents, the en dash, the degree sign and quotes is typed into
// every field of each form and comes back in a fresh dialog as typed; the
// run keeps it as Windows-1252, the stored documents' text. A character
// Windows-1252 has no form for is refused with a message naming it: the
// dialog stays open and the run is unchanged.
TEST_F(VekfileNotes, TypedTextWithAccentsComesBackAsTypedAndUnstorableTextIsRefused)
{
    const QString typed = QString::fromUtf8("Caf\u00e9 Z\u00fcrich, K\u00f6ln \u2013 5 \u00b0C; \"quoted\"");
    // The same text as Windows-1252 bytes, for example the en dash U+2013 as 0x96. The literal is
    // split after \xB0 because a hex escape takes in every hex digit that follows, and the C would
    // become part of it.
    const CString stored("Caf\xE9 Z\xFCrich, K\xF6ln \x96 5 \xB0" "C; \"quoted\"");
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        {
            CVekfileNotesDlg dialog(run.get(), mode);
            Open(dialog);
            dialog.GetNotesEdit()->setPlainText(typed + "\n" + typed);
            for (QLineEdit* edit : {dialog.GetOperatorEdit(), dialog.GetCompanyEdit(), dialog.GetSiteEdit()})
                edit->setText(typed);
            if (mode == 1) {
                dialog.GetProcessEdit()->setText(typed);
                dialog.GetProductEdit()->setText(typed);
            }
            dialog.OnOK();
            EXPECT_EQ(dialog.result(), IDOK);
        }
        // The line break is kept as a single "\n"; no carriage return is added.
        EXPECT_EQ(run->GetNotes(), stored + "\n" + stored);
        EXPECT_EQ(run->GetOperatorName(), stored);
        EXPECT_EQ(run->m_strCompany, stored);
        EXPECT_EQ(run->m_strSite, stored);
        if (mode == 1) {
            EXPECT_EQ(run->GetProcessFile()->GetProcessLite(), stored);
            EXPECT_EQ(run->GetProcessFile()->GetProductLite(), stored);
        }
        // Covers the way back: the stored bytes must be decoded as Windows-1252 to match what was
        // typed.
        CVekfileNotesDlg again(run.get(), mode);
        Open(again);
        EXPECT_EQ(again.GetNotesEdit()->toPlainText(), typed + "\n" + typed);
        EXPECT_EQ(again.GetSiteEdit()->text(), typed);
    }

    std::vector<std::string> told;
    // Declared after told, so it is removed before the vector it writes to is destroyed.
    kalvix::ui::CScopedMessageBoxHandler messages([&told](const kalvix::ui::SMessageBoxRequest& request) {
        told.emplace_back(request.text);
        return IDOK;
    });
    CVekfileNotesDlg dialog(run.get(), 0);
    Open(dialog);
    dialog.GetNotesEdit()->setPlainText("changed");
    // Neither U+2264 nor U+03A9 exists in Windows-1252; one message must name both.
    dialog.GetCompanyEdit()->setText(QString::fromUtf8("Works \u2264 5 \u03a9"));
    dialog.OnOK();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("U+2264, U+03A9"), std::string::npos) << told[0];
    EXPECT_NE(dialog.result(), IDOK) << "the dialog stays open";
    // A widget has focus only while its window is active, which a test display may not grant, so
    // focus is demanded only of an active window.
    EXPECT_TRUE(dialog.GetCompanyEdit()->hasFocus() || !dialog.isActiveWindow());
    // The notes could have been stored, yet they stay out as well: the texts are checked before
    // any is written, so a refusal never leaves the run half changed.
    EXPECT_EQ(run->GetNotes(), stored + "\n" + stored) << "nothing reaches the run";
    EXPECT_EQ(run->m_strCompany, stored);
}

// Both simplified variants show the same form.
TEST_F(VekfileNotes, BothSimplifiedVariantsBehaveAlike)
{
    for (int mode : {1, 2}) {
        CVekfileNotesDlg dialog(run.get(), mode);
        Open(dialog);
        // Both numbers passed in report the same mode, so code that asks GetMode cannot tell the
        // variants apart.
        EXPECT_EQ(dialog.GetMode(), int(CVekfileNotesDlg::kModeSimplified)) << mode;
        EXPECT_NE(dialog.GetProcessEdit(), nullptr) << mode;
        EXPECT_EQ(dialog.GetLockBox(), nullptr) << mode;
        // Missing altogether here, unlike the full form, where the button is there but may be
        // hidden.
        EXPECT_EQ(dialog.GetDlgItem(CVekfileNotesDlg::IDC_EDIT_ZONES), nullptr) << mode;
    }
}

} // namespace
} // namespace vekfile_notes_dlg_test
