#include "CountOutcome.h"
#include "lines/FileLines.h"
#include "OtherProcess.h"
#include "TempTree.h"
#include "afxfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#endif

namespace {

LONGLONG Count(const CString& strPath) { return CFileLineCounter().Measure(strPath).m_nAmount; }
LONGLONG Count(const fs::path& path) { return Count(ToCString(path)); }

TEST(FileLines, AddsOneMoreThanTheLinesAndTellsTheBytesRead) {
  CTempTree tree;
  struct {
    const char* pszName;
    std::string bytes;
    LONGLONG nAmount;
  } cases[] = {{"empty", "", 1}, {"one", "a\n", 2}, {"ten", Lines(10), 11}, {"open-end", Lines(9) + "last", 11},
               {"big", std::string(300000, 'a') + "\n" + std::string(200000, 'b'), 3}};
  CFileLineCounter counter;  // one buffer for every file
  for (const auto& c : cases) {
    CFileMeasure measure = counter.Measure(ToCString(tree.AddFile(c.pszName, c.bytes)));
    EXPECT_EQ(measure.m_nAmount, c.nAmount) << c.pszName;
    EXPECT_EQ(measure.m_nBytes, static_cast<LONGLONG>(c.bytes.size())) << c.pszName;
  }
}

TEST(FileLines, APathThatIsNoReadableFileAddsNothing) {
  CTempTree tree;
  tree.AddFolder("folder.c");
  CFileMeasure measure = CFileLineCounter().Measure(tree.Folder("missing.c"));
  EXPECT_EQ(measure.m_nAmount, 0);
  EXPECT_EQ(measure.m_nBytes, 0);
  EXPECT_EQ(Count(tree.Path("folder.c")), 0);
  EXPECT_EQ(Count(tree.Folder() + AFX_PATH_SEP + _T(".")), 0);
  EXPECT_EQ(Count(tree.Folder() + AFX_PATH_SEP + _T("..")), 0);
  EXPECT_EQ(Count(CString()), 0);
}

// A measure of nothing says why, as the open found it, so that nobody need ask the system again:
// a folder apart from a file that failed to open, and the system's own code where it refused.
TEST(FileLines, APathThatDidNotOpenTellsWhyInItsMeasure) {
  CTempTree tree;
  tree.AddFolder("folder.c");
  std::string longFolder = tree.AddFolderOfLength(200);
  CString strLong = ToCString(tree.AddFile(longFolder + "/" + std::string(60, 'f'), "a\n"));
  ASSERT_GE(strLong.GetLength(), MAX_PATH);
#ifdef _WIN32
  fs::path held = tree.AddFile("held.c", Lines(2));
  CFileHeldOpen holder(held);
  CString strNoFile = L"NUL";
#else
  fs::path held = tree.AddFile("held.c", Lines(2));
  CFileHeldOpen holder(held, CFileHeldOpen::WRITE_LEASE);
  ASSERT_EQ(::mkfifo(tree.Path("fifo.c").c_str(), 0644), 0);
  CString strNoFile = ToCString(tree.Path("fifo.c"));
#endif
  struct {
    CString strPath;
    CFileRefusal::Cause cause;
    BOOL bSystemCode;  // the system was asked, and its code is kept
  } cases[] = {
      {tree.Folder("missing.c"), CFileRefusal::systemRefused, TRUE},
      {tree.Folder("folder.c"), CFileRefusal::folder, TRUE},
      {tree.Folder() + AFX_PATH_SEP + _T("."), CFileRefusal::folder, TRUE},
      {tree.Folder() + AFX_PATH_SEP + _T(".."), CFileRefusal::folder, TRUE},
      {strLong, CFileRefusal::pathTooLong, FALSE},
      {strNoFile, CFileRefusal::notRegular, TRUE},
      {ToCString(held), CFileRefusal::heldByAnother, TRUE},
  };
  for (const auto& c : cases) {
    CFileMeasure measure = CFileLineCounter().Measure(c.strPath);
    EXPECT_EQ(measure.m_nAmount, 0) << Narrow(c.strPath);
    EXPECT_EQ(measure.m_refusal.m_cause, c.cause) << Narrow(c.strPath);
    EXPECT_EQ(measure.m_refusal.m_lOsError != 0, c.bSystemCode) << Narrow(c.strPath);
  }
  CFileMeasure opened = CFileLineCounter().Measure(ToCString(tree.AddFile("a.c", Lines(1))));
  EXPECT_EQ(opened.m_refusal.m_cause, CFileRefusal::notRefused);
}

#ifndef _WIN32
TEST(FileLines, AFileTheUserMayNotReadTellsTheSystemsCode) {
  CTempTree tree;
  fs::path secret = tree.AddFile("secret.c", Lines(2));
  fs::permissions(secret, fs::perms::owner_write);
  std::string outcome = RunUnprivileged([&] {
    CFileRefusal refusal = CFileLineCounter().Measure(ToCString(secret)).m_refusal;
    return std::to_string(refusal.m_cause) + " " + std::to_string(refusal.m_lOsError);
  });
  EXPECT_EQ(outcome, std::to_string(CFileRefusal::systemRefused) + " " + std::to_string(EACCES));
}
#endif

// A file whose path, as handed or in its absolute form, has 260 UTF-16 units or more adds nothing.
TEST(FileLines, APathOfTheLimitOrLongerAddsNothing) {
  CTempTree tree;
  std::string folder = tree.AddFolderOfLength(200);
  int nName = 259 - tree.Folder(folder).GetLength() - 1;
  fs::path shorter = tree.AddFile(folder + "/" + std::string(static_cast<size_t>(nName), 'f'), "a\n");
  fs::path limit = tree.AddFile(folder + "/" + std::string(static_cast<size_t>(nName + 1), 'f'), "a\n");
  ASSERT_EQ(ToCString(shorter).GetLength(), 259);
  EXPECT_EQ(Count(shorter), 2);
  EXPECT_EQ(Count(limit), 0);
  // Handed as a short relative path, the absolute form still counts.
  CCurrentFolder inFolder(tree.Path(folder));
  EXPECT_EQ(Count(ToCString(shorter.filename())), 2);
  EXPECT_EQ(Count(ToCString(limit.filename())), 0);
}

#ifdef _WIN32
TEST(FileLines, AFileThatAnotherProgramHoldsAddsNothingUntilItIsLetGo) {
  CTempTree tree;
  fs::path path = tree.AddFile("held.c", Lines(4));
  {
    CFileHeldOpen held(path);
    EXPECT_EQ(Count(path), 0);
  }
  EXPECT_EQ(Count(path), 5);
}
#else
// An advisory lock says nothing of whether the data can be read: a file under another program's
// lock, shared or exclusive, counts.
TEST(FileLines, AnotherProgramsLockKeepsNoReaderOut) {
  CTempTree tree;
  fs::path path = tree.AddFile("locked.c", Lines(4));
  for (CFileHeldOpen::LockKind kind : {CFileHeldOpen::SHARED, CFileHeldOpen::EXCLUSIVE}) {
    CFileHeldOpen held(path, kind);
    EXPECT_EQ(Count(path), 5) << (kind == CFileHeldOpen::SHARED ? "shared" : "exclusive");
  }
}
#endif

// Windows opens without sharing, so a file being counted cannot be opened again; on POSIX readers
// share it (other counts, this one's own jobs).
TEST(FileLines, AFileBeingCountedIsOpenedAgainOnlyWhereReadersShare) {
  CTempTree tree;
  fs::path path = tree.AddFile("busy.c", Lines(1));
#ifdef _WIN32
  const LONGLONG nWhileCounted = 0;
#else
  const LONGLONG nWhileCounted = 2;
#endif
  {
    CStdioFile file;
    ASSERT_TRUE(file.Open(ToCString(path), CStdioFile::modeRead));
    EXPECT_EQ(Narrow(file.GetFilePath()), Narrow(ToCString(path)));
    EXPECT_EQ(Count(path), nWhileCounted);
  }
  EXPECT_EQ(Count(path), 2);
}

#ifdef _WIN32
TEST(FileLines, ADeviceAddsNothing) {
  for (PCXSTR pszDevice : {L"NUL", L"CON", L"\\\\.\\NUL", L"C:\\NUL"}) EXPECT_EQ(Count(CString(pszDevice)), 0) << Narrow(pszDevice);
}
#else
// None of these may be opened as a file: a FIFO would block the open, /dev/zero would never end.
TEST(FileLines, AFifoASocketOrADeviceAddsNothingAndNeverBlocks) {
  CTempTree tree;
  ASSERT_EQ(::mkfifo(tree.Path("fifo.c").c_str(), 0644), 0);
  ASSERT_EQ(::mknod(tree.Path("null.c").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(::mknod(tree.Path("zero.c").c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
  fs::create_symlink("/dev/zero", tree.Path("link-to-zero.c"));
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::string socketPath = tree.Path("socket.c").native();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (const char* pszName : {"fifo.c", "null.c", "zero.c", "link-to-zero.c", "socket.c"}) {
    EXPECT_EQ(Count(tree.Path(pszName)), 0) << pszName;
  }
  EXPECT_EQ(WalkOutcome(Options("c all sub"), tree.Pattern()), "total 0");
  ::close(fd);
}

TEST(FileLines, AFileTheUserMayNotReadAddsNothing) {
  CTempTree tree;
  fs::path secret = tree.AddFile("secret.c", Lines(2));
  fs::path open = tree.AddFile("open.c", Lines(2));
  fs::permissions(secret, fs::perms::owner_write);
  std::string outcome = RunUnprivileged([&] {
    return std::to_string(Count(secret)) + " " + std::to_string(Count(open));
  });
  EXPECT_EQ(outcome, "0 3");
}

TEST(FileLines, ANameThatIsNotUtf8IsOpened) {
  CTempTree tree;
  fs::path path = tree.AddFile("\xff\xfe.c", Lines(6));
  CString strPath = ToCString(path);
  EXPECT_EQ(strPath.Right(4), u"\xdcff\xdcfe.c");
  EXPECT_EQ(Count(strPath), 7);
}

TEST(FileLines, LengthsAreCountedInUtf16Units) {
  CTempTree tree;
  // Each Hangul syllable is one unit but three bytes: 259 units of path, far more bytes.
  std::string folder = tree.AddFolderOfLength(200);
  int nName = 259 - tree.Folder(folder).GetLength() - 1 - 2;
  std::string name;
  for (int i = 0; i < nName; ++i) name += "\xed\x95\x9c";
  fs::path path = tree.AddFile(folder + "/" + name + ".c", "a\n");
  ASSERT_EQ(ToCString(path).GetLength(), 259);
  ASSERT_GT(path.native().size(), 300u);
  EXPECT_EQ(Count(path), 2);
}
#endif

// The platform's read, replaced: each step reads at most so many bytes, or fails.
const long READ_FAILS = -1;
std::vector<long> g_readSteps;
size_t g_nextStep;

long ScriptedRead(AFX_FILE_HANDLE hFile, void* pBuf, UINT nCount, LONGLONG* pOsError) {
  long nStep = g_nextStep < g_readSteps.size() ? g_readSteps[g_nextStep++] : static_cast<long>(nCount);
  if (nStep == READ_FAILS) {
    *pOsError = 5;
    return -1;
  }
  return AfxReadFile(hFile, pBuf, std::min(nCount, static_cast<UINT>(nStep)), pOsError);
}

class ReadFailureTest : public ::testing::Test {
 protected:
  void SetUp() override { CStdioFile::s_pfnRead = ScriptedRead; }
  void TearDown() override { CStdioFile::s_pfnRead = AfxReadFile; }

  // The amount, or the kind of failure with its file name and the error code it carries.
  std::string Outcome(const fs::path& path, std::vector<long> steps) {
    g_readSteps = std::move(steps);
    g_nextStep = 0;
    try {
      return std::to_string(Count(path));
    } catch (CFileException* e) {
      std::string text = "CFileException " + std::to_string(e->m_cause) + " " + std::to_string(e->m_lOsError) + " " +
                         Narrow(e->m_strFileName);
      e->Delete();
      return text;
    }
  }
};

TEST_F(ReadFailureTest, AFailureWithNoCharacterInHandEndsTheCountWithTheAbsolutePath) {
  CTempTree tree;
  fs::path path = tree.AddFile("broken.c", "ab\ncd\n");
  std::string failure = "CFileException 1 5 " + Narrow(ToCString(path));
  EXPECT_EQ(Outcome(path, {READ_FAILS}), failure);
  EXPECT_EQ(Outcome(path, {3, READ_FAILS}), failure);              // after a whole line
  EXPECT_EQ(Outcome(path, {2, READ_FAILS, READ_FAILS}), failure);  // the retry fails too
  // Handed a relative path, the file is still named by its absolute path.
  {
    CCurrentFolder inTree(tree.Path());
    EXPECT_EQ(Outcome("broken.c", {READ_FAILS}), failure);
  }
  // The file was closed on the way out: it opens again without sharing.
  CStdioFile::s_pfnRead = AfxReadFile;
  EXPECT_EQ(Count(path), 3);
}

// The platform's read, counted.
int g_nReads;
long CountedRead(AFX_FILE_HANDLE hFile, void* pBuf, UINT nCount, LONGLONG* pOsError) {
  ++g_nReads;
  return AfxReadFile(hFile, pBuf, nCount, pOsError);
}

// Natively the open learns the size, and a short read that reaches it is the last: the read that
// would only find the end is spared. A read of the whole buffer, or short of the size, goes on.
TEST(FileLines, NativelyTheReadThatWouldOnlyFindTheEndIsSpared) {
#ifdef _WIN32
  const int nEndRead = 1;
#else
  const int nEndRead = 0;
#endif
  CTempTree tree;
  const size_t nBuffer = CFileLineCounter::BUFFER_SIZE;
  struct {
    const char* pszName;
    std::string bytes;
    LONGLONG nAmount;
    int nReads;
  } cases[] = {{"empty.c", "", 1, 1},
               {"small.c", Lines(3), 4, 1 + nEndRead},
               {"buffer.c", std::string(nBuffer, 'a'), 2, 2},  // a full read says nothing of the end
               {"more.c", std::string(nBuffer + 1, 'a'), 2, 2 + nEndRead}};
  CStdioFile::s_pfnRead = CountedRead;
  for (const auto& c : cases) {
    g_nReads = 0;
    fs::path path = tree.AddFile(c.pszName, c.bytes);
    EXPECT_EQ(Count(path), c.nAmount) << c.pszName;
    EXPECT_EQ(g_nReads, c.nReads) << c.pszName;
  }
  CStdioFile::s_pfnRead = AfxReadFile;
}

TEST_F(ReadFailureTest, AFailureInsideAPieceEndsThatPieceAndReadingGoesOn) {
  CTempTree tree;
  fs::path path = tree.AddFile("flaky.c", "ab\ncd\n");
  EXPECT_EQ(Outcome(path, {1, READ_FAILS}), "4");     // "a" ends a line of its own, then "b", "cd"
  EXPECT_EQ(Outcome(path, {4, READ_FAILS}), "4");     // "ab", "c", "d"
  EXPECT_EQ(Outcome(path, {1, 1, 1, 1, 1, 1}), "3");  // no failure: the split has no effect
}

// The platform's close, replaced: it closes, then says that it failed.
BOOL FailingClose(AFX_FILE_HANDLE hFile, LONGLONG* pOsError) {
  LONGLONG lRealError = 0;
  EXPECT_TRUE(AfxCloseFile(hFile, &lRealError));
  *pOsError = 5;
  return FALSE;
}

TEST(FileLines, AFailedCloseIsReportedOnStandardErrorAndTheAmountStands) {
  CTempTree tree;
  fs::path path = tree.AddFile("close.c", Lines(2));
  CStdioFile::s_pfnClose = FailingClose;
  ::testing::internal::CaptureStderr();
  LONGLONG nAmount = Count(path);
  std::string reported = ::testing::internal::GetCapturedStderr();
  CStdioFile::s_pfnClose = AfxCloseFile;
  EXPECT_EQ(nAmount, 3);
  reported.erase(std::remove(reported.begin(), reported.end(), '\r'), reported.end());
  EXPECT_EQ(reported, "An unknown error occurred while accessing " + Narrow(ToCString(path)) + ".\n");
}

// quarvel-loc's reading: a file is read no further than its first chunk when it is binary (a NUL
// in its first 8,000 bytes, as git looks; a compiled message catalogue whatever it holds), of no
// known language, or of a language not taken; its measure says which, and it adds what an empty
// file adds. Binary files are measured when asked, but for the catalogue.
TEST(FileLines, WithKnownLanguagesOnlyAMeasureSaysWhyAFileWasReadNoFurther) {
  struct CTaken : CLanguageFilter {
    BOOL Takes(const CLanguage* pLanguage) const override {
      return pLanguage == FindLanguageByName(_T("C")) || pLanguage == FindLanguageByName(_T("Modelica"));
    }
  } taken;
  CTempTree tree;
  const std::string catalogue("\xde\x12\x04\x95\0\0\0\0\x01\0\0\0", 12);
  const std::string swapped("\x95\x04\x12\xde\0\0\0\0\0\0\0\x01", 12);
  const std::string lines(8000, '\n');
  struct {
    const char* pszName;
    std::string bytes;
    BOOL bBinaryToo;
    CFileMeasure::Skip skipped;
    PCXSTR pszLanguage;  // the measure's; nullptr for none
    LONGLONG nAmount;
  } cases[] = {
      {"blob.c", std::string("\x7f" "ELF\x02\x01\x01\0int x;\n", 16), FALSE, CFileMeasure::binaryData, _T("C"), 1},
      {"blob.c", std::string("\x7f" "ELF\x02\x01\x01\0int x;\n", 16), TRUE, CFileMeasure::notSkipped, _T("C"), 2},
      {"early.c", lines.substr(1) + std::string(1, '\0'), FALSE, CFileMeasure::binaryData, _T("C"), 1},
      {"late.c", lines + std::string(1, '\0'), FALSE, CFileMeasure::notSkipped, _T("C"), 8001},
      {"en.mo", catalogue, FALSE, CFileMeasure::binaryData, _T("Modelica"), 1},
      {"de.mo", swapped, TRUE, CFileMeasure::binaryData, _T("Modelica"), 1},
      {"m.mo", "model M\nend M;\n", TRUE, CFileMeasure::notSkipped, _T("Modelica"), 3},
      {"notes", "words\n", FALSE, CFileMeasure::unknownLanguage, nullptr, 1},
      {"a.py", "x = 1\n", FALSE, CFileMeasure::languageNotTaken, _T("Python"), 1},
      {"a.c", "int x;\n", FALSE, CFileMeasure::notSkipped, _T("C"), 2},
  };
  for (const auto& c : cases) {
    CCountRequest request(ScanOptions{});
    request.m_bSplitLines = TRUE;
    request.m_bKnownLanguagesOnly = TRUE;
    request.m_bBinaryToo = c.bBinaryToo;
    request.m_pLanguages = &taken;
    CFileMeasure measure = CFileLineCounter(request).Measure(ToCString(tree.AddFile(c.pszName, c.bytes)));
    SCOPED_TRACE(std::string(c.pszName) + (c.bBinaryToo ? " with binary files" : ""));
    EXPECT_EQ(measure.m_skipped, c.skipped);
    EXPECT_EQ(measure.m_pLanguage, c.pszLanguage ? FindLanguageByName(c.pszLanguage) : nullptr);
    EXPECT_EQ(measure.m_nAmount, c.nAmount);
    EXPECT_EQ(measure.CountedLanguage() != nullptr, c.skipped == CFileMeasure::notSkipped);
  }
}

// The dialog's and quarvel-count's reading counts every byte alike, binary or not.
TEST(FileLines, WithoutKnownLanguagesOnlyBinaryFilesAreCountedAsAnyOther) {
  CTempTree tree;
  CCountRequest request(ScanOptions{});
  request.m_bSplitLines = TRUE;
  for (const std::string& bytes : {std::string("a\nb\0\n", 5), std::string("\xde\x12\x04\x95\n\n", 6)}) {
    CFileMeasure measure = CFileLineCounter(request).Measure(ToCString(tree.AddFile("x.mo", bytes)));
    EXPECT_EQ(measure.m_skipped, CFileMeasure::notSkipped);
    EXPECT_EQ(measure.m_nAmount, CFileLineCounter().Measure(ToCString(tree.Path("x.mo"))).m_nAmount);
    EXPECT_GT(measure.m_nAmount, 1);
  }
}

}  // namespace
