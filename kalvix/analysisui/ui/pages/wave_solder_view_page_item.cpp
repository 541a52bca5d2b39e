/*
 * Fills a page item with a wave-solder result grid and, to its right, up to two pictures of
 * contact times, one for each wave. CreateContents builds grid and pictures, FillContactTimes
 * turns the analysis results into picture records, and PositionWavePictures places the pictures
 * when the item is built or resized. GetItemRect keeps the extent of grid and pictures in
 * m_lastExtent, which must be cleared when the grid's size or the set of pictures changes. The
 * pictures share one toggle state: a message from one is stored in the view options and passed on
 * to the other.
 */
#include "kalvix/analysisui/ui/pages/wave_solder_view_page_item.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/wave_solder_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/analysisui/ui/result_grids/wave_solder_graphic_wnd.h"
#include "kalvix/analysisui/ui/texts/trend_value_texts.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/registered_message.h"

#include <QResizeEvent>

#include <algorithm>

namespace wave_solder_item {

constexpr UINT IDS_MAIN_WAVE = 33567;
constexpr UINT IDS_CHIP_WAVE = 33572;
// The note on rises marked with "*" in the wave's rise/fall results.
constexpr UINT IDS_FLAGGED_WAVE_NOTE = 33754;
constexpr UINT IDS_END_LABEL_1 = 33586;
constexpr UINT IDS_END_LABEL_2 = 33584;
constexpr UINT kMainPictureId = 10001;
constexpr UINT kChipPictureId = 10002;
constexpr int kOvenWithoutPallet = 5;
constexpr int kFixtureProbes = 3;
constexpr int kGap = 15;
constexpr int kTop = 19;
constexpr int kDefaultWidth = 300;
constexpr int kDefaultWidthWithoutPallet = 160;
constexpr int kWaveSolderType = 23;

// The look of one wave's picture. CreateWavePicture relies on kLooks holding the main wave at
// index 0 and the chip wave at 1.
struct SWaveLook
{
    const char* name;
    UINT id;
    UINT title;
    // A COLORREF keeps red in its lowest byte, so 0x34CAF6 is red 0xF6, green 0xCA and blue 0x34.
    COLORREF frame;
    COLORREF fill;
};
// RGB(246, 202, 52) and RGB(239, 228, 176); RGB(0, 138, 138) and RGB(0, 192, 192).
constexpr SWaveLook kLooks[2] = {{"MainWaveGraph", kMainPictureId, IDS_MAIN_WAVE, 0x34CAF6, 0xB0E4EF},
                                 {"ChipWaveGraph", kChipPictureId, IDS_CHIP_WAVE, 0x8A8A00, 0xC0C000}};

const COven* OvenOf(const CVekfile* run)
{
    return run != nullptr && run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetOven() : nullptr;
}

} // namespace wave_solder_item

CAnalysisWaveSolderViewPageItem::CAnalysisWaveSolderViewPageItem(CAnalysisViewPage* page, CResultsSet* set,
                                                                 CAnalysis* analysis)
    : CAnalysisKindViewPageItem(page, set, analysis, WaveSolderPageItemKind())
{
    // The static keeps the number from one registration for all items. In the handler wParam is
    // the new state and lParam the picture that sent it.
    static const UINT toggled = RegisterWindowMessage(kWaveSolderToggleMessage);
    kalvix::ui::OnWindowMessage(this, toggled, [this](CWindowMessageEvent& event) {
        return LRESULT(OnPictureToggled(static_cast<int>(event.m_wParam),
                                        reinterpret_cast<const CWaveSolderGraphicWnd*>(event.m_lParam)));
    });
}

CAnalysisWaveSolderViewPageItem::~CAnalysisWaveSolderViewPageItem() = default;

BOOL CAnalysisWaveSolderViewPageItem::CreateContents()
{
    using namespace wave_solder_item;
    CAnalysisView* view = GetAnalysisView();
    if (m_pVekfile == nullptr || view == nullptr || view->GetProbeColours() == nullptr
        || view->GetViewOptions() == nullptr || view->GetUnitsFormatter() == nullptr)
        return FALSE;
    if (GetGrid() == nullptr && !CreateResultGrid(m_kind.gridKind, m_kind.gridId))
        return FALSE;
    auto* results = m_pAnalysis != nullptr ? dynamic_cast<CWaveSolderAnalysisResults*>(m_pAnalysis->GetResults())
                                           : nullptr;
    const auto* display = m_pAnalysis != nullptr
                              ? dynamic_cast<const CWaveSolderAnalysisDisplayOptions*>(m_pAnalysis->GetDisplayOptions())
                              : nullptr;
    // Without results to ask, a chip wave is assumed; without display options both waves are
    // shown.
    const bool hasChipWave = results == nullptr || results->HasSecondWave();
    const bool showMain = display == nullptr || display->GetWaveSwitch(0) != 0;
    const bool showChip = display == nullptr || display->GetWaveSwitch(1) != 0;
    for (int i = 0; i < 2; ++i)
        if (!m_pFonts[i]) {
            // A negative height asks for the character height, not the cell height, and 700 is
            // bold. The item owns the fonts and the pictures get plain pointers, so the fonts must
            // exist before CreateWavePicture runs.
            m_pFonts[i] = std::make_unique<CFont>();
            m_pFonts[i]->CreateFont(-GetAnalysisFontHeight(), 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0,
                                    kalvix::ui::LoadKitString(kItemFontFace));
        }
    // A picture is created and filled only when it is not there yet; a second call keeps it with
    // the records it has.
    if (m_pMainPicture == nullptr && showMain) {
        m_pMainPicture = CreateWavePicture(false);
        FillContactTimes(m_pMainPicture, results, false, view->GetUnitsFormatter());
    }
    if (m_pChipPicture == nullptr && showChip && hasChipWave) {
        m_pChipPicture = CreateWavePicture(true);
        FillContactTimes(m_pChipPicture, results, true, view->GetUnitsFormatter());
    }
    // A stored extent would not count the new pictures, so it is emptied to make GetItemRect
    // measure again. The pictures are placed after the page's layout, since their left edge
    // follows the grid's right.
    m_lastExtent = CRect(0, 0, 0, 0);
    if (GetPage() != nullptr && GetPage()->IsHorizontalLayout())
        GetPage()->LayoutItems(false);
    PositionWavePictures();
    CreateTitle();
    if (HasFlaggedWaveResult())
        ShowNote(TRUE, wave_solder_item::IDS_FLAGGED_WAVE_NOTE);
    return TRUE;
}

bool CAnalysisWaveSolderViewPageItem::HasFlaggedWaveResult() const
{
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return false;
    auto flagged = [](const CVekfile* candidate) {
        const CResultsSet* set = candidate != nullptr ? candidate->FindResultsSetByCategory(4) : nullptr;
        const CAnalysis* analysis = set != nullptr ? set->FindAnalysis(23, 0) : nullptr;
        auto* results =
            analysis != nullptr ? dynamic_cast<CWaveSolderAnalysisResults*>(analysis->GetResults()) : nullptr;
        return results != nullptr && results->GetRiseFallResults().HasFlaggedResult() != 0;
    };
    if (flagged(run))
        return true;
    // Overlays that are not visible are passed over, so their results cannot bring up the note.
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (run->IsOverlayVisible(i) && flagged(run->GetOverlay(i)))
            return true;
    return false;
}

CWaveSolderGraphicWnd* CAnalysisWaveSolderViewPageItem::CreateWavePicture(bool chip)
{
    using namespace wave_solder_item;
    const SWaveLook& look = kLooks[chip ? 1 : 0];
    auto* picture = new CWaveSolderGraphicWnd;
    picture->m_strCaption = kalvix::ui::LoadKitString(look.title);
    picture->m_strEndLabel1 = kalvix::ui::LoadKitString(IDS_END_LABEL_1);
    picture->m_strEndLabel2 = kalvix::ui::LoadKitString(IDS_END_LABEL_2);
    picture->m_clrBarOutline = look.frame;
    picture->m_clrBarFill = look.fill;
    picture->m_pCaptionFont = m_pFonts[0].get();
    picture->m_pLabelFont = m_pFonts[1].get();
    // The empty rectangle is only a start; PositionWavePictures sets the real one once the records
    // have given the picture its height.
    picture->Create(CString(look.name), CRect(0, 0, 0, 0), this, look.id);
    // A new picture takes over the stored toggle state, so that it agrees with the other one.
    if (const CAnalysisViewOptions* options = m_pOptions)
        picture->SetToggleState(options->m_bWaveSolderToggle, FALSE);
    return picture;
}

void CAnalysisWaveSolderViewPageItem::FillContactTimes(CWaveSolderGraphicWnd* picture,
                                                       CWaveSolderAnalysisResults* results, bool chip,
                                                       const CUnitsFormatter* formatter)
{
    using namespace wave_solder_item;
    const COven* oven = OvenOf(m_pVekfile);
    const CRecipe* recipe = m_pVekfile != nullptr ? m_pVekfile->GetRecipe() : nullptr;
    const auto* parameters = recipe != nullptr ? dynamic_cast<const CWaveSolderAnalysisParameters*>(
                                                     recipe->FindAnalysisParameters(kWaveSolderType, 0))
                                               : nullptr;
    // Missing input returns before the records are cleared, so the picture keeps what it had.
    if (formatter == nullptr || oven == nullptr || parameters == nullptr || picture == nullptr || results == nullptr)
        return;
    // The smaller count is the limit because i indexes both the results and the run's probes.
    const int count = std::min(results->GetProbeCount(), m_pVekfile->CountProbesOfType(0));
    // A wave machine with contact sensors carries its fixture probes first and
    // marks one channel; the other kind shows every probe.
    const bool withoutPallet = oven->GetOvenTypeCode() == kOvenWithoutPallet;
    // Of 8 probes, indexes 3 to 7 are listed with a pallet and 0 to 7 without one, where a marker
    // of -1 matches none.
    const int first = withoutPallet ? 0 : kFixtureProbes;
    const int marked = withoutPallet ? -1 : m_pVekfile->GetWaveMarkerProbe(1);
    picture->m_arrRecords.RemoveAll();
    for (int i = first; i < count; ++i) {
        const CWaveSolderResult* entry = results->GetEntry(i, chip ? 1 : 0);
        if (entry == nullptr)
            continue;
        // The settings leave probes out only on a machine without a pallet,
        // as the analysis does.
        if (parameters->m_nOvenTypeCode == kOvenWithoutPallet && !parameters->IsProbeIncluded(i))
            continue;
        // A contact without a start or a length is left out. Values from one millisecond below
        // kNoTime upwards count as missing.
        if (entry->m_contactTime.GetMilliseconds() >= CWaveSolderResult::kNoTime - 1
            || entry->m_contactStart.GetMilliseconds() >= CWaveSolderResult::kNoTime - 1)
            continue;
        const CProbeResult* probe = m_pVekfile->GetProbeResult(i);
        if (probe == nullptr)
            continue;
        CMilliseconds offset(0);
        m_pVekfile->GetProbeTimeOffset(i, offset, true);
        SContactTime record;
        record.m_nProbeNumber = probe->GetProbeNumber();
        // The start is shifted by the probe's offset, so 61000 ms with an offset of 2000 becomes
        // 63000. The duration is a length and is not shifted.
        record.m_start = CMilliseconds(entry->m_contactStart.GetMilliseconds() + offset.GetMilliseconds());
        record.m_duration = entry->m_contactTime;
        record.m_strDuration = CString(formatter->FormatTime(entry->m_contactTime.GetMilliseconds()).c_str());
        record.m_bSetApart = i == marked ? 1 : 0;
        picture->m_arrRecords.Add(record);
    }
    picture->UpdateRequiredHeight();
    picture->update();
}

// Returns 0 without an oven or options, on which PositionWavePictures leaves the pictures as they
// are. A stored width of 0 or less gives way to the default, 300 or 160 without a pallet.
int CAnalysisWaveSolderViewPageItem::PictureWidth() const
{
    using namespace wave_solder_item;
    const COven* oven = OvenOf(m_pVekfile);
    if (oven == nullptr || m_pOptions == nullptr)
        return 0;
    if (oven->GetOvenTypeCode() == kOvenWithoutPallet)
        return m_pOptions->m_nWaveSolderNoPalletGraphWidth > 0 ? m_pOptions->m_nWaveSolderNoPalletGraphWidth
                                                               : kDefaultWidthWithoutPallet;
    return m_pOptions->m_nWaveSolderGraphWidth > 0 ? m_pOptions->m_nWaveSolderGraphWidth : kDefaultWidth;
}

void CAnalysisWaveSolderViewPageItem::PositionWavePictures()
{
    using namespace wave_solder_item;
    const int w = PictureWidth();
    if (GetPage() == nullptr || w == 0 || GetGrid() == nullptr)
        return;
    const bool wide = GetPage()->IsHorizontalLayout() != 0;
    // Qt's right() is the last pixel inside the grid, hence the 1. With a grid 200 wide at 0 and
    // pictures 300 wide, the main picture runs from 215 to 515 and the chip picture from 530 to
    // 830.
    const int gridRight = GetGrid()->geometry().right() + 1;
    int left = gridRight + kGap;
    // The chip picture goes first when the item gets narrower.
    for (CWaveSolderGraphicWnd* picture : {m_pMainPicture, m_pChipPicture}) {
        if (picture == nullptr)
            continue;
        const int height = std::max(picture->GetRequiredHeight(), 1);
        // A horizontal layout skips the width test, as GetItemRect claims the room for the
        // pictures there.
        const bool fits = wide || left + w <= width();
        // The chip picture does not take the main one's place when that is hidden. isHidden()
        // tells an explicit hide, while isVisible() would also be false when a parent is not
        // shown.
        if (!fits || (picture == m_pChipPicture && m_pMainPicture != nullptr && m_pMainPicture->isHidden())) {
            picture->hide();
            continue;
        }
        picture->setGeometry(left, kTop, w, height);
        picture->show();
        left += w + kGap;
    }
}

int CAnalysisWaveSolderViewPageItem::OnPictureToggled(int state, const CWaveSolderGraphicWnd* sender)
{
    CAnalysisView* view = GetAnalysisView();
    if (GetPage() == nullptr || view == nullptr || view->GetViewOptions() == nullptr)
        return 0;
    view->GetViewOptions()->m_bWaveSolderToggle = state;
    // The sender is skipped, as the state came from it. Its address is only compared, not
    // followed.
    for (CWaveSolderGraphicWnd* picture : {m_pMainPicture, m_pChipPicture})
        if (picture != nullptr && picture != sender)
            picture->SetToggleState(state, FALSE);
    return 1;
}

BOOL CAnalysisWaveSolderViewPageItem::ToggleGridOrientation()
{
    // Turning the grid changes its size, so the stored extent no longer holds.
    m_lastExtent = CRect(0, 0, 0, 0);
    return CAnalysisKindViewPageItem::ToggleGridOrientation();
}

BOOL CAnalysisWaveSolderViewPageItem::IsGridWidthLimited() const
{
    return GetPage() == nullptr || !GetPage()->IsHorizontalLayout() ? TRUE : FALSE;
}

CRect CAnalysisWaveSolderViewPageItem::GetItemRect()
{
    if (!m_lastExtent.IsRectEmpty())
        return m_lastExtent;
    if (GetPage() == nullptr || !GetPage()->IsHorizontalLayout() || GetGrid() == nullptr
        || (m_pMainPicture == nullptr && m_pChipPicture == nullptr))
        return CAnalysisKindViewPageItem::GetItemRect();
    // Without an oven there is no picture width. The empty rectangle is not stored, so a later
    // call measures again.
    if (wave_solder_item::OvenOf(m_pVekfile) == nullptr)
        return CRect(0, 0, 0, 0);
    const int w = PictureWidth();
    const CRect grid = CAnalysisKindViewPageItem::GetItemRect();
    CRect extent = grid;
    // Each picture needs its width and a gap of 15, with 25 left at the right: 55 is 15 + 15 + 25,
    // and 40 is 15 + 25. A grid 200 wide with two pictures of 300 gives 855.
    if (m_pMainPicture != nullptr && m_pChipPicture != nullptr)
        extent.right = extent.left + grid.Width() + 55 + 2 * w;
    else
        extent = CRect(0, 0, grid.Width() + 40 + w, grid.bottom);
    m_lastExtent = extent;
    return extent;
}

void CAnalysisWaveSolderViewPageItem::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so that the pictures are placed by the grid as it stands after
    // the resize.
    CAnalysisKindViewPageItem::resizeEvent(event);
    PositionWavePictures();
}
