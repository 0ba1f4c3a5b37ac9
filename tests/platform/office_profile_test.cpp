// The office profile keys and what is read of the installed office.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/office_profile.h"

namespace kt {
namespace {

// A profile the office might have written: the candidate's own settings, plus a FirstRun value and
// a socket connection URL that the merge must replace.
const std::string kOfficeFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"FirstRun\" oor:op=\"fuse\">"
    "<value>true</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Calc/Layout/Other\"><prop oor:name=\"StatusbarFunction\" "
    "oor:op=\"fuse\"><value>514</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Setup/Office\"><prop oor:name=\"ooSetupConnectionURL\" oor:op=\"fuse\">"
    "<value>socket,host=localhost,port=2002;urp;</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"UseSystemFileDialog\" "
    "oor:op=\"fuse\"><value>false</value></prop></item>\n"
    "</oor:items>\n";

// Counts matches of part in s, resuming one character past each hit, so overlapping matches are
// counted too.
int count(const std::string& s, const std::string& part) {
  int n = 0;
  for (auto p = s.find(part); p != std::string::npos; p = s.find(part, p + 1)) ++n;
  return n;
}

TEST(OfficeProfile, MergeSetsOurKeysOnceAndKeepsEveryOtherEntry) {
  const auto items = listeningProfileItems("kt_pipe");
  const std::string merged = mergeProfileItems(kOfficeFile, items);
  // The candidate's own settings, also those in a path we write to, stay.
  EXPECT_EQ(count(merged, "StatusbarFunction"), 1);
  EXPECT_EQ(count(merged, "UseSystemFileDialog"), 1);
  // Ours replace the old values instead of adding a second entry.
  EXPECT_EQ(count(merged, "oor:name=\"FirstRun\""), 1);
  // No "true" value is left, so FirstRun now carries the merged value, not the file's.
  EXPECT_EQ(count(merged, "<value>true</value>"), 0);
  EXPECT_EQ(count(merged, "ooSetupConnectionURL"), 1);
  EXPECT_EQ(count(merged, "port=2002"), 0);
  // The socket URL gives way to a pipe URL built from the name passed to listeningProfileItems.
  EXPECT_EQ(count(merged, "<value>pipe,name=kt_pipe;urp;StarOffice.ServiceManager</value>"), 1);
  EXPECT_EQ(count(merged, "oor:name=\"ShowTipOfTheDay\""), 1);
  EXPECT_EQ(count(merged, "oor:path=\"/org.openoffice.Office.Recovery/RecoveryInfo\"><prop oor:name=\"Enabled\""),
            1);
  // 13 is the length of "</oor:items>\n": twelve characters of tag plus the newline. The closing
  // tag must stay at the very end.
  EXPECT_EQ(merged.rfind("</oor:items>\n"), merged.size() - 13);
  // Merging again changes nothing.
  EXPECT_EQ(mergeProfileItems(merged, items), merged);
}

TEST(OfficeProfile, MissingOrBrokenFileGivesAFileOfOurKeysOnly) {
  // Empty text, non-XML text and a truncated file each give a fresh file. It has the XML header,
  // exactly the four listening items checked above and one closing tag.
  for (const std::string broken : {"", "garbage", "<oor:items>\n<item oor:path=\"/x\"><prop oor:name=\"y\">"}) {
    const std::string merged = mergeProfileItems(broken, listeningProfileItems("p"));
    EXPECT_EQ(merged.rfind("<?xml", 0), 0u) << broken;
    EXPECT_EQ(count(merged, "<item "), 4) << broken;
    EXPECT_EQ(count(merged, "</oor:items>"), 1) << broken;
  }
}

TEST(OfficeProfile, AnEarlierCandidatesRecentDocumentsAreRemovedAndNothingElse) {
  // Two history items: one holding a recent document's node, one holding another node under the
  // Histories path.
  const std::string history =
      "<item oor:path=\"/org.openoffice.Office.Histories/Histories/org.openoffice.Office.Histories:HistoryInfo"
      "['PickList']/ItemList\"><node oor:name=\"file:///a.ods\" oor:op=\"replace\"><prop oor:name=\"Title\" "
      "oor:op=\"fuse\"><value>a.ods</value></prop></node></item>\n"
      "<item oor:path=\"/org.openoffice.Office.Histories/Histories\"><node oor:name=\"x\" oor:op=\"replace\"/>"
      "</item>\n";
  std::string xcu(kOfficeFile);
  xcu.insert(xcu.rfind("</oor:items>"), history);
  // The third argument names paths whose items are dropped. Every item under the Histories path
  // goes, while unrelated items remain.
  const std::string merged = mergeProfileItems(xcu, lockdownProfileItems(), lockdownClearedPaths());
  EXPECT_EQ(count(merged, "Histories"), 0);
  EXPECT_EQ(count(merged, "StatusbarFunction"), 1);
  // The lockdown keys set the recent-document list size to 0.
  EXPECT_EQ(count(merged, "oor:name=\"PickListSize\" oor:op=\"fuse\"><value>0</value>"), 1);
  EXPECT_EQ(mergeProfileItems(merged, lockdownProfileItems(), lockdownClearedPaths()), merged);
}

TEST(OfficeProfile, ValuesAreEscaped) {
  // Each of <, &, > and " in a value must come out as its XML entity.
  const std::string merged = mergeProfileItems("", {{"/a", "b", "x<&>\"y"}});
  EXPECT_NE(merged.find("<value>x&lt;&amp;&gt;&quot;y</value>"), std::string::npos);
}

TEST(OfficeProfile, WriteCreatesTheProfileFileAndKeepsItsEntries) {
  // A directory named after the process id keeps parallel runs from sharing files.
  const auto dir = std::filesystem::temp_directory_path() / ("kt-profile-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  writeProfileItems(dir, listeningProfileItems("one"));
  const auto file = dir / "user" / "registrymodifications.xcu";
  ASSERT_TRUE(std::filesystem::exists(file));
  {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // An extra item added outside writeProfileItems shows that a second write keeps entries it did
    // not make.
    std::ofstream(file) << mergeProfileItems(text, {{"/org.openoffice.Office.Writer", "Keep", "1"}});
  }
  writeProfileItems(dir, listeningProfileItems("two"));
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // The second write replaces the first pipe name instead of adding a second one.
  EXPECT_EQ(count(text, "name=two;"), 1);
  EXPECT_EQ(count(text, "name=one;"), 0);
  EXPECT_EQ(count(text, "oor:name=\"Keep\""), 1);
  std::filesystem::remove_all(dir);
}

TEST(OfficeProfile, InstalledVersionIsTheProductValueNotTheSchemaDefault) {
  const auto dir = std::filesystem::temp_directory_path() / ("kt-office-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "share" / "registry");
  // The first ooSetupVersion has an empty value and the about-box version is a different property.
  // The reader must skip both and return the later product value, without the whitespace around
  // it.
  std::ofstream(dir / "share" / "registry" / "main.xcd")
      << "<oor:data><prop oor:name=\"ooSetupVersion\" oor:type=\"xs:string\">\n<value/>\n</prop>"
         "<prop oor:name=\"ooSetupVersionAboutBox\"><value>9.9.9.9</value></prop>"
         "<prop oor:name=\"ooSetupVersion\">\n  <value>24.2</value>\n</prop></oor:data>";
  EXPECT_EQ(installedOfficeVersion(dir), "24.2");
  std::ofstream(dir / "share" / "registry" / "main.xcd") << "<oor:data><prop oor:name=\"ooSetupVersion\"><value/>"
                                                            "</prop></oor:data>";
  // A file whose only ooSetupVersion is empty gives nullopt, and so does a directory without the
  // registry file.
  EXPECT_EQ(installedOfficeVersion(dir), std::nullopt);
  EXPECT_EQ(installedOfficeVersion(dir / "none"), std::nullopt);
  std::filesystem::remove_all(dir);
}

TEST(OfficeProfile, ExamSettingsMapToTheOfficeModules) {
  struct Case {
    const char* app;
    const char* cls;
    const char* service;
  };
  // Matching is exact in case: lowercase "excel.application" and the empty string map to no class
  // and no service.
  for (const Case& c : {Case{"Excel.Application", "libreoffice-calc", "com.sun.star.sheet.SpreadsheetDocument"},
                        Case{"Word.Application", "libreoffice-writer", "com.sun.star.text.TextDocument"},
                        Case{"PowerPoint.Application", "libreoffice-impress",
                             "com.sun.star.presentation.PresentationDocument"},
                        Case{"Access.Application", "libreoffice-base", "com.sun.star.sdb.OfficeDatabaseDocument"},
                        Case{"excel.application", "", ""}, Case{"", "", ""}}) {
    EXPECT_EQ(officeWindowClassFor(c.app), c.cls) << c.app;
    EXPECT_EQ(officeDocumentServiceFor(c.app), c.service) << c.app;
  }
  for (const char* cls : {"XLMAIN", "OpusApp", "PPTFrameClass", "OMain"}) EXPECT_TRUE(isWindowsOfficeClass(cls));
  // isWindowsOfficeClass is case-sensitive as well, and a LibreOffice class is not one of the
  // Windows names.
  for (const char* cls : {"xlmain", "libreoffice-calc", ""}) EXPECT_FALSE(isWindowsOfficeClass(cls));
}

}  // namespace
}  // namespace kt
