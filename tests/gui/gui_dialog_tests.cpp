// The real Quarvel.exe under Wine, seen from outside: its main dialog, the About box, the ways
// the program ends, its help key and the application title taken from the file name.
#include "ChildrenOf.h"
#include "DialogTemplate.h"
#include "DialogUnits.h"
#include "FixtureTree.h"
#include "QuarvelSession.h"
#include "Screenshot.h"
#include "Wait.h"
#include "WindowQuery.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace {

constexpr UINT kAboutCommand = 0x0010;
// What the window system adds to every dialog with a caption.
constexpr DWORD kAddedStyles = WS_CLIPSIBLINGS | DS_3DLOOK;
constexpr LANGID kKorean = 1042;
const wchar_t* const kHelpEngine = L"winhlp32.exe";

// One control of a template: number, class, text (nullptr: any one-line text), style, rectangle.
struct CControlRow {
  int nId;
  const wchar_t* pszClass;
  const wchar_t* pszText;
  DWORD dwStyle;
  CDialogRect rect;
};

const CControlRow kMainControls[] = {
    {1000, L"Button", L"폴더 경로 지정", 0x50010000, {7, 147, 103, 40}},
    {-1, L"Button", L"검사하고 싶은 파일 확장자", 0x50000007, {7, 7, 106, 111}},
    {1001, L"Button", L"*.c", 0x50010003, {17, 19, 86, 15}},
    {1002, L"Button", L"*.cpp", 0x50010003, {17, 32, 86, 15}},
    {1003, L"Button", L"*.h", 0x50010003, {17, 45, 86, 15}},
    {1004, L"Button", L"*.java", 0x50010003, {17, 58, 86, 15}},
    {1005, L"Button", L"*.cs", 0x50010003, {17, 71, 86, 15}},
    {1006, L"Button", L"*.py", 0x50010003, {17, 83, 86, 15}},
    {1007, L"Button", L"*.*", 0x50010003, {17, 96, 86, 15}},
    {-1, L"Button", L"하위 폴더까지 검사", 0x50000007, {7, 117, 106, 26}},
    {1008, L"Button", L"하위 폴더도 검사", 0x50010003, {17, 128, 71, 12}},
    {-1, L"Static", nullptr, 0x50020000, {7, 190, 106, 8}},
};

const CControlRow kAboutControls[] = {
    // Wine keeps the template's icon number as the static's text: 0xFFFF, then 128.
    {-1, L"Static", L"\xFFFF\x0080", 0x50000003, {11, 17, 20, 20}},
    {-1, L"Static", L"Quarvel Version 1.0", 0x50020080, {40, 10, 119, 8}},
    {-1, L"Static", nullptr, 0x50020000, {40, 25, 119, 8}},
    {1, L"Button", L"OK", 0x50030001, {178, 7, 50, 16}},
};

std::string Hex(DWORD dw) {
  std::ostringstream out;
  out << "0x" << std::hex << std::setw(8) << std::setfill('0') << dw;
  return out.str();
}

std::string Describe(const std::optional<CDialogRect>& rect) {
  if (!rect) return "no whole dialog units";
  return std::to_string(rect->x) + "," + std::to_string(rect->y) + " " + std::to_string(rect->cx) + "x" +
         std::to_string(rect->cy);
}

// The dialog manager makes a focused push button the default one (BS_DEFPUSHBUTTON) while it
// has the focus; such a button's template style is the plain push button.
DWORD TemplateStyleOf(HWND hControl, HWND hFocus, const CControlRow& row) {
  DWORD dwStyle = Style(hControl);
  const bool bPushButton = row.pszClass == std::wstring(L"Button") && (row.dwStyle & BS_TYPEMASK) == BS_PUSHBUTTON;
  if (bPushButton && hControl == hFocus && (dwStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON) dwStyle &= ~BS_DEFPUSHBUTTON;
  return dwStyle;
}

// Every child of hDialog against the table, in template order.
template <size_t N>
void ExpectControls(HWND hDialog, const CControlRow (&rows)[N]) {
  const CDialogUnits units;
  const std::vector<HWND> children = Children(hDialog);
  ASSERT_EQ(children.size(), N);
  const HWND hFocus = FocusOfThread(hDialog);
  for (size_t i = 0; i < N; ++i) {
    const CControlRow& row = rows[i];
    const HWND hControl = children[i];
    SCOPED_TRACE("control #" + std::to_string(i + 1) + ", number " + std::to_string(row.nId));
    EXPECT_EQ(ControlId(hControl), row.nId);
    EXPECT_EQ(ClassName(hControl), row.pszClass);
    const std::wstring strText = WindowText(hControl);
    if (row.pszText != nullptr) EXPECT_EQ(Narrow(strText), Narrow(row.pszText));
    else EXPECT_FALSE(strText.empty() || strText.find(L'\n') != std::wstring::npos) << Narrow(strText);
    EXPECT_EQ(Hex(TemplateStyleOf(hControl, hFocus, row)), Hex(row.dwStyle));
    const RECT rect = RectInParent(hControl);
    if ((row.dwStyle & SS_TYPEMASK) == SS_ICON && row.pszClass == std::wstring(L"Static")) {
      // An icon static takes the size of its icon; its place is the template's.
      const RECT expected = units.ToPixels(row.rect);
      EXPECT_EQ(rect.left, expected.left);
      EXPECT_EQ(rect.top, expected.top);
      EXPECT_EQ(rect.right - rect.left, ::GetSystemMetrics(SM_CXICON));
    } else {
      EXPECT_EQ(Describe(units.ToDialogUnits(rect)), Describe(row.rect));
    }
  }
}

// Centre within a pixel: the framework halves sizes with integer division.
void ExpectCentredOver(const RECT& inner, const RECT& outer) {
  EXPECT_LE(std::abs((inner.left + inner.right) - (outer.left + outer.right)), 2);
  EXPECT_LE(std::abs((inner.top + inner.bottom) - (outer.top + outer.bottom)), 2);
}

RECT WorkArea() {
  RECT rect{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rect, 0);
  return rect;
}

HWND OpenAboutBox(const CQuarvelSession& session, UINT nCommand) {
  ::PostMessageW(session.Main(), WM_SYSCOMMAND, nCommand, 0);
  return session.Popup(true);
}

}  // namespace

TEST(MainDialog, StartsWithEveryBoxUntickedAndTheFocusOnTheCountButton) {
  CQuarvelSession session;
  for (int nId = kFirstBoxId; nId <= kLastBoxId; ++nId) EXPECT_FALSE(session.IsTicked(nId)) << nId;
  EXPECT_EQ(FocusOfThread(session.Main()), session.Item(kCountButtonId));
  SaveScreenshot(session.Main(), L"main-dialog");
}

TEST(MainDialog, HasTheTemplatesCaptionStyleAndSize) {
  CQuarvelSession session;
  const HWND hMain = session.Main();
  EXPECT_EQ(WindowText(hMain), L"Quarvel");
  EXPECT_EQ(ClassName(hMain), L"#32770");
  EXPECT_EQ(Hex(Style(hMain) & ~kAddedStyles), Hex(0x90C800C8));
  EXPECT_TRUE(ExStyle(hMain) & WS_EX_APPWINDOW) << Hex(ExStyle(hMain));
  EXPECT_EQ(::GetWindow(hMain, GW_OWNER), nullptr);
  const RECT client = ClientRect(hMain);
  EXPECT_EQ(Describe(CDialogUnits().ToDialogUnits(client)), Describe(CDialogRect{0, 0, 120, 211}));
}

// The templates as the program file holds them, before the window system adds to them.
struct CTemplateCase {
  int nId;
  DWORD dwStyle, dwExStyle;
  int nControls;
  short cx, cy;
};

class Template : public testing::TestWithParam<CTemplateCase> {};

TEST_P(Template, IsStoredAsAnExtendedKoreanTemplateAtZeroZero) {
  std::optional<CDialogTemplateHeader> header = ReadDialogTemplate(CQuarvelSession::ProgramPath(), GetParam().nId);
  ASSERT_TRUE(header.has_value());
  EXPECT_TRUE(header->bExtended);
  EXPECT_EQ(Hex(header->dwStyle), Hex(GetParam().dwStyle));
  EXPECT_EQ(Hex(header->dwExStyle), Hex(GetParam().dwExStyle));
  EXPECT_EQ(header->nControls, GetParam().nControls);
  EXPECT_EQ(header->x, 0);
  EXPECT_EQ(header->y, 0);
  EXPECT_EQ(header->cx, GetParam().cx);
  EXPECT_EQ(header->cy, GetParam().cy);
  EXPECT_EQ(header->nLanguage, kKorean);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, Template,
                         testing::Values(CTemplateCase{102, 0x90C800C8, WS_EX_APPWINDOW, 12, 120, 211},
                                         CTemplateCase{100, 0x80C800C8, 0, 4, 235, 55}));

TEST(MainDialog, ControlsFollowTheTemplateInOrder) {
  CQuarvelSession session;
  ExpectControls(session.Main(), kMainControls);
}

TEST(MainDialog, OpensCentredOnTheWorkArea) {
  CQuarvelSession session;
  ExpectCentredOver(ScreenRect(session.Main()), WorkArea());
}

// Each system command from 0x0010 to 0x001F opens the About box; Enter, Esc and the close box
// close it.
struct CAboutCase {
  UINT nCommand;
  UINT nKey;  // 0: the Close system command of the About box
};

class AboutBox : public testing::TestWithParam<CAboutCase> {};

TEST_P(AboutBox, OpensModalOverTheMainDialogAndClosesAgain) {
  CQuarvelSession session;
  for (int nOpening = 1; nOpening <= 2; ++nOpening) {
    SCOPED_TRACE("opening " + std::to_string(nOpening));
    const HWND hAbout = OpenAboutBox(session, GetParam().nCommand);
    ASSERT_NE(hAbout, nullptr);
    EXPECT_EQ(WindowText(hAbout), L"About Quarvel");
    EXPECT_FALSE(::IsWindowEnabled(session.Main()));
    EXPECT_EQ(FocusOfThread(hAbout), ::GetDlgItem(hAbout, IDOK));
    if (GetParam().nKey != 0) PressKey(FocusOfThread(hAbout), GetParam().nKey);
    else ::PostMessageW(hAbout, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hAbout); }));
    EXPECT_TRUE(session.WaitUntilBack());
    EXPECT_TRUE(::IsWindowEnabled(session.Main()));
    EXPECT_FALSE(session.Process().HasExited());
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, AboutBox,
                         testing::Values(CAboutCase{0x0010, VK_RETURN}, CAboutCase{0x0010, VK_ESCAPE},
                                         CAboutCase{0x001F, VK_RETURN}, CAboutCase{0x001F, VK_ESCAPE},
                                         CAboutCase{0x0018, 0}));

TEST(AboutBoxLayout, FollowsTheTemplateAndOpensCentredOverTheMainDialog) {
  CQuarvelSession session;
  const HWND hAbout = OpenAboutBox(session, kAboutCommand);
  ASSERT_NE(hAbout, nullptr);
  EXPECT_EQ(::GetWindow(hAbout, GW_OWNER), session.Main());
  EXPECT_EQ(Hex(Style(hAbout) & ~kAddedStyles), Hex(0x80C800C8 | WS_VISIBLE));
  EXPECT_EQ(Describe(CDialogUnits().ToDialogUnits(ClientRect(hAbout))), Describe(CDialogRect{0, 0, 235, 55}));
  ExpectControls(hAbout, kAboutControls);
  ExpectCentredOver(ScreenRect(hAbout), ScreenRect(session.Main()));
  SaveScreenshot(hAbout, L"about-box");
}

// The ways the main dialog, and with it the program, ends.
struct CEndingCase {
  const char* pszName;
  int nTabs;    // Tab presses first, to move the focus from the count button
  UINT nKey;    // then this key; 0: the Close system command instead
};

class Ending : public testing::TestWithParam<CEndingCase> {};

TEST_P(Ending, EndsTheProgram) {
  CQuarvelSession session;
  for (int i = 1; i <= GetParam().nTabs; ++i) {
    PressKey(FocusOfThread(session.Main()), VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return ControlId(FocusOfThread(session.Main())) == kCountButtonId + i; })) << i;
  }
  if (GetParam().nKey != 0) PressKey(FocusOfThread(session.Main()), GetParam().nKey);
  else ::PostMessageW(session.Main(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(session.Process().WaitForExit(kWaitMs));
}

INSTANTIATE_TEST_SUITE_P(Ways, Ending,
                         testing::Values(CEndingCase{"EnterOnTheFirstBox", 1, VK_RETURN},
                                         CEndingCase{"EnterOnTheAllFilesBox", 7, VK_RETURN},
                                         CEndingCase{"EnterOnTheSubfoldersBox", 8, VK_RETURN},
                                         CEndingCase{"EscOnTheButton", 0, VK_ESCAPE},
                                         CEndingCase{"CloseCommand", 0, 0}),
                         [](const testing::TestParamInfo<CEndingCase>& info) { return info.param.pszName; });

TEST(MainDialog, EnterOnTheCountButtonOpensTheBrowserInstead) {
  CQuarvelSession session;
  PressKey(FocusOfThread(session.Main()), VK_RETURN);
  const HWND hBrowser = session.Popup(true);
  ASSERT_NE(hBrowser, nullptr) << (session.Process().HasExited() ? "Enter ended the program" : "nothing opened");
  EXPECT_NE(::GetDlgItem(hBrowser, CFolderBrowser::kTreeId), nullptr);
  CFolderBrowser(hBrowser).Cancel();
  EXPECT_TRUE(session.WaitUntilBack());
  EXPECT_FALSE(session.Process().HasExited());
}

// F1 asks the help engine for Quarvel.HLP, which is not shipped: either the engine comes up (a
// process of its own, started by the program) or the program says "Failed to launch help.".
TEST(Help, F1EndsInTheHelpEngineOrInItsFailureMessage) {
  CQuarvelSession session;
  // Whatever the outcome, the engine must not outlive the test: it would hold the run's output.
  struct CEndEngine {
    DWORD dwProgram;
    ~CEndEngine() { EndChildProcesses(dwProgram, kHelpEngine); }
  } endEngine{session.ProcessId()};
  PressKey(FocusOfThread(session.Main()), VK_F1);
  HWND hBox = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    hBox = session.Popup(false);
    return !ChildProcesses(session.ProcessId(), kHelpEngine).empty() ||
           (hBox != nullptr && CMessageBoxView::IsMessageBox(hBox));
  }));
  if (hBox != nullptr && CMessageBoxView::IsMessageBox(hBox)) {
    const CMessageBoxView box(hBox);
    EXPECT_EQ(Narrow(box.Text()), "Failed to launch help.");
    EXPECT_EQ(Narrow(box.Caption()), "Quarvel");
    box.Press(IDOK);
  }
  EXPECT_TRUE(session.WaitUntilBack());
  EXPECT_FALSE(session.Process().HasExited());
}

// The application title comes from the file name; the dialog's caption from its template.
TEST(RenamedProgram, MessageBoxesCarryTheNewNameAndTheDialogKeepsItsCaption) {
  CFixtureTree tree;
  const std::wstring strCopy = tree.Folder() + L"\\Tally Tool.exe";
  ASSERT_TRUE(::CopyFileW(CQuarvelSession::ProgramPath().c_str(), strCopy.c_str(), TRUE));
  tree.AddFolder("empty");
  {
    CQuarvelSession session(strCopy);
    EXPECT_EQ(WindowText(session.Main()), L"Quarvel");
    std::string strWhy;
    std::optional<CCountOutcome> outcome = CountFolder(session, tree.Folder() + L"\\empty", &strWhy);
    ASSERT_TRUE(outcome.has_value()) << strWhy;
    EXPECT_EQ(outcome->strCaption, L"Tally Tool");
    EXPECT_EQ(outcome->strText, L"Total Line Count : 0");
  }
}
