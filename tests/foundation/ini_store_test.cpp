/*
 * Tests the INI layer at three levels: byte-string functions that look up, write or remove entries
 * in a file's bytes; exam-folder functions that resolve relative paths such as
 * "system/1/setup.ini" inside the current ScratchFolder; and retrying writes, whose rounds and
 * failure hooks decide how often a failing path is retried and reported. The pure cases pass raw
 * bytes in every stored encoding and expect UTF-8 values out, or exact bytes back. The folder
 * cases check the file on disk byte for byte after each call, including its CP932 encoding and CR
 * LF line ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "foundation/text_codec.h"
#include "../support/test_support.h"

namespace kt {
namespace {

using test::readBytes;
using test::ScratchFolder;
using test::sjis;
using test::writeBytes;

// file holds the bytes as stored (CP932, UTF-8 or UTF-16LE with a mark, or garbage), while
// expected is UTF-8. So iniLookup must detect the encoding and decode the value.
struct ReadCase {
  const char* name;
  std::string file;  // bytes as stored
  const char* section;
  const char* key;
  std::string expected;  // UTF-8
};

// Builds a UTF-16LE file as the FF FE byte-order mark followed by the converted text.
std::string utf16File(std::string_view utf8) { return "\xFF\xFE" + utf8ToUtf16le(utf8); }

TEST(IniRead, FollowsPrivateProfileRules) {
  // 3000 characters is past the 2047-character cap that the "value cut" case expects.
  const std::string longValue(3000, 'x');
  // Names match without regard to letter case and with blanks trimmed, and the first duplicate
  // wins. A CP932 second byte can equal an ASCII byte such as "]" or a letter, so the scan must
  // step by whole characters. The garbage case gives its length, 14, because the bytes hold NULs
  // that a plain C string would cut off.
  const ReadCase cases[] = {
      {"plain CP932", sjis("[基本情報]\r\n部数=2\r\n試験名=表計算ソフト試験\r\n"), "基本情報", "試験名", "表計算ソフト試験"},
      {"names ignore letter case", "[Section]\r\nKey=v\r\n", "SECTION", "kEY", "v"},
      {"blanks around name and value", "[ s ]\r\n  k  =\t 1  \r\n", "s", "k", "1"},
      {"nothing after the equals sign", "[s]\r\nk=\r\n", "s", "k", ""},
      {"absent key", "[s]\r\nk=1\r\n", "s", "other", ""},
      {"absent section", "[s]\r\nk=1\r\n", "t", "k", ""},
      {"first of duplicate keys", "[s]\r\nk=a\r\nk=b\r\n", "s", "k", "a"},
      {"first of duplicate sections", "[s]\r\nk=a\r\n[t]\r\n[s]\r\nk=b\r\nj=c\r\n", "s", "k", "a"},
      {"later duplicate section is not merged", "[s]\r\nk=a\r\n[s]\r\nj=c\r\n", "s", "j", ""},
      {"line without equals sign", "[s]\r\njunk line\r\nk=v\r\n", "s", "k", "v"},
      {"comment line", "[s]\r\n;k=x\r\nk=v\r\n", "s", "k", "v"},
      {"equals sign inside the value", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
      {"key before any section", "k=x\r\n[s]\r\nk=v\r\n", "s", "k", "v"},
      {"LF line ends, no final line end", "[s]\nk=v", "s", "k", "v"},
      {"CP932 trail byte looking like ]", sjis("[云余]\r\n兢=偰\r\n"), "云余", "兢", "偰"},
      {"CP932 trail byte looking like a letter", sjis("[表]\r\nソ=能\r\n"), "表", "ソ", "能"},
      {"section header without ]", "[s\r\nk=x\r\n[s]\r\nk=v\r\n", "s", "k", "v"},
      {"UTF-8 with byte-order mark", "\xEF\xBB\xBF[基本情報]\r\n級名=１級\r\n", "基本情報", "級名", "１級"},
      {"UTF-16LE with byte-order mark", utf16File("[基本情報]\r\n級名=２級\r\n"), "基本情報", "級名", "２級"},
      {"value cut to 2047 characters", "[s]\r\nk=" + longValue + "\r\n", "s", "k", std::string(2047, 'x')},
      {"invalid CP932 bytes", "[s]\r\nk=a\x81\xFF" "b\r\nj=ok\r\n", "s", "j", "ok"},
      {"binary garbage", std::string("\0\x01[s\0]\xFE\xFF\x80=\x1A\n", 14), "s", "k", ""},
      {"empty file", "", "s", "k", ""},
  };
  // Every case expects a value or "" and no exception, including the empty, invalid and binary
  // files.
  for (const auto& c : cases) {
    EXPECT_EQ(iniLookup(c.file, c.section, c.key), c.expected) << c.name;
  }
}

// before and after are whole files as bytes, and value is the text passed to the write.
struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

// A write changes only the one line it targets. A new key goes after the section's last entry and
// before its blank lines. The stored spelling of a key is kept, and an empty file becomes a new CR
// LF section.
TEST(IniWrite, KeepsEverythingElseOfTheFile) {
  const WriteCase cases[] = {
      {"new file", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"replace in place, comments and other sections kept",
       "; prepared\r\n[s]\r\na=1\r\nk=old\r\n\r\n[t]\r\nx=y\r\n", "s", "k", "new",
       "; prepared\r\n[s]\r\na=1\r\nk=new\r\n\r\n[t]\r\nx=y\r\n"},
      {"new key goes after the section's last line, before its blank lines", "[s]\r\na=1\r\n\r\n[t]\r\n", "s", "k",
       "v", "[s]\r\na=1\r\nk=v\r\n\r\n[t]\r\n"},
      {"new section after a last line without line end", "[s]\r\na=1", "t", "k", "v", "[s]\r\na=1\r\n[t]\r\nk=v\r\n"},
      {"LF file stays LF", "[s]\na=1\n", "s", "k", "v", "[s]\na=1\nk=v\n"},
      {"stored spelling of the key kept", "[S]\r\nKEY=1\r\n", "s", "key", "2", "[S]\r\nKEY=2\r\n"},
      {"section header as last line", "[s]", "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"line breaks in a value cannot add lines", "[s]\r\n", "s", "k", "a\r\nb=c", "[s]\r\nk=a  b=c\r\n"},
      {"only the first duplicate key changes", "[s]\r\nk=a\r\nk=b\r\n", "s", "k", "c", "[s]\r\nk=c\r\nk=b\r\n"},
      {"invalid bytes elsewhere kept byte for byte", "[s]\r\nbad=\x81\xFF\x80\r\nk=1\r\n", "s", "k", "2",
       "[s]\r\nbad=\x81\xFF\x80\r\nk=2\r\n"},
      {"CP932 value", sjis("[受験者情報]\r\n姓=\r\n"), "受験者情報", "姓", "山田",
       sjis("[受験者情報]\r\n姓=山田\r\n")},
  };
  // iniApplyWrite maps old bytes to new bytes. The "a\r\nb=c" case shows each line-break character
  // in a value turning into a space, so a value can never start a new key.
  for (const auto& c : cases) {
    EXPECT_EQ(iniApplyWrite(c.before, c.section, c.key, c.value), c.after) << c.name;
  }
}

// A key added to a UTF-8 file with a mark is written as UTF-8, not CP932. A UTF-16LE file stays
// UTF-16LE and can still be looked up with names in another letter case.
TEST(IniWrite, KeepsByteOrderMarkAndEncoding) {
  const std::string utf8 = "\xEF\xBB\xBF[s]\r\nk=1\r\n";
  const std::string out8 = iniApplyWrite(utf8, "s", "名", "値");
  EXPECT_EQ(out8, "\xEF\xBB\xBF[s]\r\nk=1\r\n名=値\r\n");

  const std::string u16 = utf16File("[s]\r\nk=1\r\n");
  const std::string out16 = iniApplyWrite(u16, "s", "k", "二");
  EXPECT_EQ(out16, utf16File("[s]\r\nk=二\r\n"));
  EXPECT_EQ(iniLookup(out16, "S", "K"), "二");
}

// An empty key removes the whole section, header included, up to the next header. Every other
// byte, comments included, stays as it was.
TEST(IniRemoveLines, RemovesKeysAndSectionsKeepingEveryOtherByte) {
  struct Case {
    const char* name;
    TextEncoding enc;
    std::string before, section, key, after;  // texts in UTF-8
  };
  const Case cases[] = {
      {"key, CP932 with CR LF", TextEncoding::Cp932,
       "[基本情報]\r\n試験区分=1\r\n[試験時間]\r\nall=30\r\nnow=12\r\nadd=5\r\n", "試験時間", "now",
       "[基本情報]\r\n試験区分=1\r\n[試験時間]\r\nall=30\r\nadd=5\r\n"},
      {"key names ignore case and blanks", TextEncoding::Cp932, "[試験時間]\r\nall=30\r\n  NOW = 12\r\n", "試験時間", "now",
       "[試験時間]\r\nall=30\r\n"},
      {"same key in another section stays", TextEncoding::Cp932, "[a]\r\nnow=1\r\n[試験時間]\r\nnow=2\r\n", "試験時間", "now",
       "[a]\r\nnow=1\r\n[試験時間]\r\n"},
      {"whole section, header included", TextEncoding::Cp932,
       "[基本情報]\r\n部種名称=実技試験\r\n[画面情報]\r\n位置=1\r\n問題状況=1\r\n[試験時間]\r\nall=60\r\n", "画面情報", "",
       "[基本情報]\r\n部種名称=実技試験\r\n[試験時間]\r\nall=60\r\n"},
      {"last section without a final line end", TextEncoding::Cp932, "[基本情報]\r\nx=1\r\n[試験情報]\r\n試験日=20261213",
       "試験情報", "", "[基本情報]\r\nx=1\r\n"},
      {"comments of other sections stay", TextEncoding::Cp932, "; 準備\r\n[受験者情報]\r\n姓=山田\r\n", "受験者情報", "",
       "; 準備\r\n"},
      {"UTF-8 with a mark and LF", TextEncoding::Utf8Bom, "[試験時間]\nall=30\nnow=3\n", "試験時間", "now",
       "[試験時間]\nall=30\n"},
      {"UTF-16LE with a mark", TextEncoding::Utf16LeBom, "[試験時間]\r\nall=30\r\nadd=3\r\n", "試験時間", "add",
       "[試験時間]\r\nall=30\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The input and the expectation are both encoded, so the comparison holds each encoding's
    // exact bytes, mark and line ends.
    EXPECT_EQ(iniRemoveLines(encodeText(c.before, c.enc), c.section, c.key), encodeText(c.after, c.enc));
  }
  // A CP932 trail byte that looks like "[" or "=" (ソ is 0x83 0x5C, 表 0x95 0x5C, ー 0x81 0x5B) is no section or key.
  const std::string cp = utf8ToCp932("[画面情報]\r\nソー表=1\r\n[試験時間]\r\nall=30\r\n");
  // Only the 画面情報 section goes, even though its key holds second bytes equal to "\" or "[".
  EXPECT_EQ(iniRemoveLines(cp, "画面情報", ""), utf8ToCp932("[試験時間]\r\nall=30\r\n"));
}

// Forward and back slashes name the same file, so both writes land in one CP932 CR LF file. A
// missing file reads as "".
TEST(IniFiles, ReadWriteThroughTheExamFolder) {
  ScratchFolder dir;
  std::filesystem::create_directories(dir / "system");
  WriteIni("system/shiken.ini", "受験者情報", "姓", false, "鈴木");
  WriteIni("system\\shiken.ini", "受験者情報", "名", false, "花子");
  EXPECT_EQ(readBytes(dir / "system/shiken.ini"), sjis("[受験者情報]\r\n姓=鈴木\r\n名=花子\r\n"));
  EXPECT_EQ(ReadIni("system/shiken.ini", "受験者情報", "名"), "花子");
  EXPECT_EQ(ReadIni("system/missing.ini", "受験者情報", "名"), "");

}

// 試験区分 read as a kind: only "1" and "2" name a test; the rest is neither.
TEST(IniFiles, PartKindFromItsSetup) {
  // 試験区分 is trimmed, so " 2 " counts as Practical. A full-width "１", any other value, an empty
  // value or a missing file all give Other.
  ScratchFolder dir;
  const struct {
    const char* text;  // nullptr: no setup.ini at all
    PartKind kind;
  } cases[] = {{"1", PartKind::Knowledge}, {"2", PartKind::Practical}, {" 2 ", PartKind::Practical},
               {"", PartKind::Other},      {"3", PartKind::Other},     {"１", PartKind::Other},
               {nullptr, PartKind::Other}};
  int part = 0;
  for (const auto& c : cases) {
    ++part;
    // Each case uses its own part folder, so the file from an earlier case cannot answer a later
    // one.
    if (c.text)
      test::writeBytes(dir / ("system/" + std::to_string(part) + "/setup.ini"),
                       test::sjis(std::string("[基本情報]\r\n試験区分=") + c.text + "\r\n"));
    EXPECT_EQ(readPartKind(part), c.kind) << (c.text ? c.text : "(no file)");
  }
}

TEST(IniFiles, NamesAreFoundWhateverTheirLetterCase) {
  // Folders come from case-insensitive file systems: the stored spelling is found and written.
  ScratchFolder dir;
  // The file is stored as System/1/SetUp.INI, while the reads and writes use lower-case names.
  writeBytes(dir / "System/1/SetUp.INI", sjis("[基本情報]\r\n試験区分=1\r\n"));
  EXPECT_EQ(ReadIni("system/1/setup.ini", "基本情報", "試験区分"), "1");
  WriteIni("system/1/setup.ini", "試験時間", "now", false, "3");
  // The new section is added to the file in its stored spelling.
  EXPECT_EQ(readBytes(dir / "System/1/SetUp.INI"), sjis("[基本情報]\r\n試験区分=1\r\n[試験時間]\r\nnow=3\r\n"));
  // No second file is made under the lower-case name.
  EXPECT_FALSE(std::filesystem::exists(dir / "system/1/setup.ini"));
}

TEST(IniFiles, FlagsIntegersAndSections) {
  ScratchFolder dir;
  writeBytes(dir / "system/system.ini",
             sjis("[f]\r\na=1\r\nb= 1 \r\nc=01\r\nd=Yes\r\ne=\r\n[n]\r\nx=12\r\ny=abc\r\nz=-7\r\n"
                  "[年度]\r\n1868=明治\r\n1912=大正\r\n"));
  // Only "1", with blanks trimmed, counts as on. "01", "Yes", an empty value and an absent key are
  // all off.
  const std::pair<const char*, bool> flags[] = {{"a", true}, {"b", true}, {"c", false}, {"d", false}, {"e", false},
                                                {"absent", false}};
  for (auto [key, on] : flags) EXPECT_EQ(readIniFlag("system/system.ini", "f", key), on) << key;
  EXPECT_EQ(readIniInt("system/system.ini", "n", "x"), 12);
  // A value that is not a number gives the default passed in, here 5.
  EXPECT_EQ(readIniInt("system/system.ini", "n", "y", 5), 5);
  EXPECT_EQ(readIniInt("system/system.ini", "n", "z"), -7);
  EXPECT_EQ(readIniInt("system/system.ini", "n", "absent", 1), 1);

  // ReadIniSection replaces the list: the "stale" entry is gone, and an absent section leaves it
  // empty. Keys come back in file order.
  std::vector<std::string> list{"stale"};
  ReadIniSection("system/system.ini", "年度", list);
  EXPECT_EQ(list, (std::vector<std::string>{"1868", "1912"}));
  ReadIniSection("system/system.ini", "absent", list);
  EXPECT_TRUE(list.empty());
  // Section names come back in file order. Entries come back as key and value pairs, so
  // .at(1).second is 大正.
  EXPECT_EQ(iniSectionNames(dir / "system/system.ini"), (std::vector<std::string>{"f", "n", "年度"}));
  EXPECT_EQ(iniSectionEntries(dir / "system/system.ini", "年度").at(1).second, "大正");
}

// A missing part folder makes all 11 attempts fail. The silent form returns the count, and the
// reraising form throws IniWriteError after the same wait. Neither form creates the folder.
TEST(IniRetry, MissingPartFolderFailsAfterElevenAttemptsWithoutCreatingIt) {
  ScratchFolder dir;
  std::filesystem::create_directories(dir / "system");
  const auto file = dir / "system/9/setup.ini";
  for (bool reraise : {false, true}) {
    const auto start = std::chrono::steady_clock::now();
    int attempts = 0;
    bool raised = false;
    try {
      attempts = iniWriteRetrying(file, "試験時間", "now", "1", reraise);
    } catch (const IniWriteError&) {
      raised = true;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(raised, reraise);
    if (!reraise) {
      EXPECT_EQ(attempts, 11);
    }
    // Ten pauses of 100 ms between eleven attempts.
    EXPECT_GE(elapsed, std::chrono::milliseconds(1000));
    // The upper bound of 3000 ms allows for scheduling on a loaded machine.
    EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
    EXPECT_FALSE(std::filesystem::exists(dir / "system/9"));
  }
}

// Rounds of writes: the first silent write of a round that gives up retries in
// full, later ones of the round try once, and the failure is told once.
TEST(IniRetry, AGivenUpRoundTriesOnceMoreAndTellsOnce) {
  ScratchFolder dir;
  std::filesystem::create_directories(dir / "system");
  int roundEnds = 0;
  std::vector<std::string> told;
  // The first hook runs when a round gives up. The second gets the path of the failure being
  // reported, and its other argument is ignored here.
  setIniWriteFailureHooks({[&] { ++roundEnds; }, [&](const std::string& p, const std::string&) { told.push_back(p); }});
  const char* missing = "system/9/setup.ini";
  // The first silent failure in a round makes all 11 attempts. The next one, for the same missing
  // file, tries only once.
  EXPECT_EQ(WriteIni(missing, "画面情報", "位置", false, "1"), 11);
  EXPECT_EQ(WriteIni(missing, "画面情報", "問題状況", false, "1"), 1);
  EXPECT_EQ(WriteIni("system/system.ini", "基本情報", "連携未実行", false, "E"), 1);  // what can be written is
  EXPECT_EQ(ReadIni("system/system.ini", "基本情報", "連携未実行"), "E");
  EXPECT_EQ(roundEnds, 1);
  // Starting a new round makes the next failing write retry in full again, which ends a second
  // round.
  endIniWriteRound();
  EXPECT_EQ(WriteIni(missing, "試験時間", "now", false, "3"), 11);
  EXPECT_EQ(roundEnds, 2);
  // A write whose caller reports the failure keeps every attempt and tells nothing itself.
  EXPECT_THROW(WriteIni(missing, "基本情報", "試験開始", true, "0"), IniWriteError);
  // Across both rounds and the thrown write, the failure is reported only once, for the missing
  // path.
  EXPECT_EQ(told, std::vector<std::string>{missing});
  const std::string log = readBytes(dir / "system/Error.log");
  EXPECT_NE(log.find(sjis("書き込み失敗：")), std::string::npos);
  // find and rfind agree, so Error.log holds exactly one failure line.
  EXPECT_EQ(log.find(sjis("書き込み失敗：")), log.rfind(sjis("書き込み失敗：")));
  // The hooks are cleared so later tests do not call the lambdas, which hold references to this
  // test's locals.
  setIniWriteFailureHooks({});
}

// The folder appears after 250 ms, so the write succeeds after a few of the 100 ms pauses. The
// bounds 2 to 6 allow for scheduling delay, and the count includes the attempt that succeeds.
TEST(IniRetry, StopsAtTheFirstSuccessfulAttempt) {
  ScratchFolder dir;
  const auto folder = dir / "system/2";
  std::thread maker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    std::filesystem::create_directories(folder);
  });
  const int attempts = iniWriteRetrying(folder / "setup.ini", "s", "k", "v", true);
  maker.join();
  EXPECT_GE(attempts, 2);
  EXPECT_LE(attempts, 6);
  EXPECT_EQ(iniRead(folder / "setup.ini", "s", "k"), "v");
}

TEST(IniRetry, FailedWriteLeavesTheStoredFileUntouched) {
  ScratchFolder dir;
  const auto file = dir / "system/shiken.ini";
  const std::string before = sjis("[受験者情報]\r\n姓=佐藤\r\n");
  writeBytes(file, before);
  // The temporary file's name is taken by a folder, so no attempt can write.
  std::filesystem::create_directories(dir / "system/.shiken.ini.tmp");
  // A short retry setting keeps the test fast. It still has to throw and leave the stored bytes
  // unchanged.
  EXPECT_THROW(iniWriteRetrying(file, "受験者情報", "姓", "上書き", true, {3, std::chrono::milliseconds(1)}),
               IniWriteError);
  EXPECT_EQ(readBytes(file), before);
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

TEST(IniFiles, PartCountIsHeldToWhatCanRun) {
  test::ScratchFolder dir;
  // 部数 reads as 0 when empty, not a number or negative. A huge value is held to kMaxPartCount.
  const std::pair<const char*, int> cases[] = {{"2", 2}, {"", 0}, {"x", 0}, {"-3", 0}, {"100000000", kMaxPartCount}};
  for (auto [text, want] : cases) {
    test::writeBytes(dir / "system/system.ini", test::sjis(std::string("[基本情報]\r\n部数=") + text + "\r\n"));
    EXPECT_EQ(readPartCount(), want) << text;
  }
}

}  // namespace
}  // namespace kt
