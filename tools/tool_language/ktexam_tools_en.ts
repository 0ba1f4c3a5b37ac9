<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ktexam-check</name>
    <message>
        <source>usage: ktexam-check EXAMFOLDER
       ktexam-check --install-copies PROGRAM EXAMFOLDER

Checks a prepared exam folder before exam day and prints every problem with
its file and a fix: parts and their settings, program copies, question pages
of every display mode that is switched on (and the pages the program opens
at start), page anchors, pictures and links inside pages, declared page
character sets, answer limits and choice letters, correct answers, pictures,
INI encodings, sections and keys the program does not read (with the
nearest known name), material update_check.ini names but the practical
folder lacks, program copies that are not the installed ktexam (another
program, or a copy left from before an upgrade) or belong to a renamed part,
pictures too large to show at 100 %, paths that leave their folder, the
scoring-data tool, and
whether the folder was used by a candidate already (ktexam-reset returns it
to its fresh state).

--install-copies PROGRAM EXAMFOLDER
    places the copy of PROGRAM (the ktexam program, e.g. /usr/bin/ktexam)
    for every part, named &quot;[&quot; + part + &quot;]&quot; + 部種名称 from the part&#x27;s
    setup.ini: a hard link where possible, else an executable copy, never a
    symbolic link. Copies named for Windows (&quot;[1]知識試験.exe&quot;) are listed to
    be deleted.

exit status: 0 clean folder (or copies placed), 1 problems found (or the
copies could not be placed), 2 bad arguments.
</source>
        <translation>usage: ktexam-check EXAMFOLDER
       ktexam-check --install-copies PROGRAM EXAMFOLDER

Checks a prepared exam folder before exam day and prints every problem with
its file and a fix: parts and their settings, program copies, question pages
of every display mode that is switched on (and the pages the program opens
at start), page anchors, pictures and links inside pages, declared page
character sets, answer limits and choice letters, correct answers, pictures,
INI encodings, sections and keys the program does not read (with the
nearest known name), material update_check.ini names but the practical
folder lacks, program copies that are not the installed ktexam (another
program, or a copy left from before an upgrade) or belong to a renamed part,
pictures too large to show at 100 %, paths that leave their folder, the
scoring-data tool, and
whether the folder was used by a candidate already (ktexam-reset returns it
to its fresh state).

--install-copies PROGRAM EXAMFOLDER
    places the copy of PROGRAM (the ktexam program, e.g. /usr/bin/ktexam)
    for every part, named &quot;[&quot; + part + &quot;]&quot; + 部種名称 from the part&#x27;s
    setup.ini: a hard link where possible, else an executable copy, never a
    symbolic link. Copies named for Windows (&quot;[1]知識試験.exe&quot;) are listed to
    be deleted.

exit status: 0 clean folder (or copies placed), 1 problems found (or the
copies could not be placed), 2 bad arguments.
</translation>
    </message>
    <message>
        <source>%1: hard link to %2</source>
        <translation>%1: hard link to %2</translation>
    </message>
    <message>
        <source>%1: copy of %2</source>
        <translation>%1: copy of %2</translation>
    </message>
    <message>
        <source> (%1 is not used on this system; delete it)</source>
        <translation> (%1 is not used on this system; delete it)</translation>
    </message>
    <message>
        <source>%1 is not an executable program file</source>
        <translation>%1 is not an executable program file</translation>
    </message>
    <message>
        <source>%1 is not an exam folder (no system/system.ini)</source>
        <translation>%1 is not an exam folder (no system/system.ini)</translation>
    </message>
    <message>
        <source>%1: [基本情報] 部数 is not set</source>
        <translation>%1: [基本情報] 部数 is not set</translation>
    </message>
    <message>
        <source>%1: [基本情報] 部種名称 is empty or not a file name: run ktexam-check first</source>
        <translation>%1: [基本情報] 部種名称 is empty or not a file name: run ktexam-check first</translation>
    </message>
    <message>
        <source>ktexam-check: %1</source>
        <translation>ktexam-check: %1</translation>
    </message>
    <message>
        <source>ktexam-check: %1 is not a folder</source>
        <translation>ktexam-check: %1 is not a folder</translation>
    </message>
    <message>
        <source>ktexam-check: %1 has no problems</source>
        <translation>ktexam-check: %1 has no problems</translation>
    </message>
    <message>
        <source>ktexam-check: %1 problem(s)</source>
        <translation>ktexam-check: %1 problem(s)</translation>
    </message>
</context>
<context>
    <name>ktexam-preview</name>
    <message>
        <source>could not write %1</source>
        <translation>could not write %1</translation>
    </message>
    <message>
        <source>%1 page(s) failed</source>
        <translation>%1 page(s) failed</translation>
    </message>
    <message>
        <source>Pages through the question pages of a part in its display modes.</source>
        <translation>Pages through the question pages of a part in its display modes.</translation>
    </message>
    <message>
        <source>the exam folder</source>
        <translation>the exam folder</translation>
    </message>
    <message>
        <source>part number (default 1)</source>
        <translation>part number (default 1)</translation>
    </message>
    <message>
        <source>page with two counters like the practical panel (no question list)</source>
        <translation>page with two counters like the practical panel (no question list)</translation>
    </message>
    <message>
        <source>page through every display mode and report each page</source>
        <translation>page through every display mode and report each page</translation>
    </message>
    <message>
        <source>save the window as PNG and exit</source>
        <translation>save the window as PNG and exit</translation>
    </message>
    <message>
        <source>The part&#x27;s question pages are missing.</source>
        <translation>The part&#x27;s question pages are missing.</translation>
    </message>
</context>
<context>
    <name>ktexam-reset</name>
    <message>
        <source>usage: ktexam-reset EXAMFOLDER [--dry-run] [--force]

Returns a used exam folder to the state of a freshly prepared one, so the next
candidate can take the exam in it. Removed or cleared, and listed as it goes:
  system/shiken.ini      the candidate record and the exam-day stamps
  system/N/setup.ini     試験開始, 正常終了, [試験時間] now and add,
                         the layout sections [画面情報] and [図・仕上り見本]
  system/N/              a.csv, log.txt, cpu.txt, layout.ini
  system/                log.txt, Error.log, temp.zip, bk_temp.zip
  実技用/                 every file the candidate saved (all but the material
                         named in update_check.ini) and office lock files
  scoring-data step      連携未実行 back to &quot;1&quot; when its tool is in the folder
The exam content (settings, pages, pictures, correct answers, material) is not
touched. Material that the end of a real exam deleted is listed as still
needed: copy it from the prepared original.

Refused while a program copy of the folder runs, and when this candidate&#x27;s
answer archive or backup archive is not beside the folder (in its parent
folder) -- the candidate&#x27;s answers would be lost.

options:
  --dry-run   list what would be done and change nothing
  --force     reset even though the candidate&#x27;s archives are missing
  -h, --help  show this text

exit status: 0 reset (or nothing to do), 1 refused or something is still
needed, 2 bad arguments.
</source>
        <translation>usage: ktexam-reset EXAMFOLDER [--dry-run] [--force]

Returns a used exam folder to the state of a freshly prepared one, so the next
candidate can take the exam in it. Removed or cleared, and listed as it goes:
  system/shiken.ini      the candidate record and the exam-day stamps
  system/N/setup.ini     試験開始, 正常終了, [試験時間] now and add,
                         the layout sections [画面情報] and [図・仕上り見本]
  system/N/              a.csv, log.txt, cpu.txt, layout.ini
  system/                log.txt, Error.log, temp.zip, bk_temp.zip
  実技用/                 every file the candidate saved (all but the material
                         named in update_check.ini) and office lock files
  scoring-data step      連携未実行 back to &quot;1&quot; when its tool is in the folder
The exam content (settings, pages, pictures, correct answers, material) is not
touched. Material that the end of a real exam deleted is listed as still
needed: copy it from the prepared original.

Refused while a program copy of the folder runs, and when this candidate&#x27;s
answer archive or backup archive is not beside the folder (in its parent
folder) -- the candidate&#x27;s answers would be lost.

options:
  --dry-run   list what would be done and change nothing
  --force     reset even though the candidate&#x27;s archives are missing
  -h, --help  show this text

exit status: 0 reset (or nothing to do), 1 refused or something is still
needed, 2 bad arguments.
</translation>
    </message>
    <message>
        <source>remove %1</source>
        <translation>remove %1</translation>
    </message>
    <message>
        <source>remove folder %1/</source>
        <translation>remove folder %1/</translation>
    </message>
    <message>
        <source>%1: [%2] %3 cleared (was &quot;%4&quot;)</source>
        <translation>%1: [%2] %3 cleared (was &quot;%4&quot;)</translation>
    </message>
    <message>
        <source>%1: [%2] %3 set to &quot;%4&quot; (was &quot;%5&quot;)</source>
        <translation>%1: [%2] %3 set to &quot;%4&quot; (was &quot;%5&quot;)</translation>
    </message>
    <message>
        <source>%1: [%2] %3 removed (was &quot;%4&quot;)</source>
        <translation>%1: [%2] %3 removed (was &quot;%4&quot;)</translation>
    </message>
    <message>
        <source>%1: section [%2] removed</source>
        <translation>%1: section [%2] removed</translation>
    </message>
    <message>
        <source>ktexam-reset: unexpected argument %1</source>
        <translation>ktexam-reset: unexpected argument %1</translation>
    </message>
    <message>
        <source>ktexam-reset: %1 is not an exam folder (no system/system.ini)</source>
        <translation>ktexam-reset: %1 is not an exam folder (no system/system.ini)</translation>
    </message>
    <message>
        <source>ktexam-reset: %1 is running (a copy of that name holds its instance lock or runs from the folder); end it before resetting the folder</source>
        <translation>ktexam-reset: %1 is running (a copy of that name holds its instance lock or runs from the folder); end it before resetting the folder</translation>
    </message>
    <message>
        <source>ktexam-reset: archive not found: %1</source>
        <translation>ktexam-reset: archive not found: %1</translation>
    </message>
    <message>
        <source>ktexam-reset: this candidate&#x27;s archives were not written (finish the exam, or write them with a copy for answer-file mode); --force resets anyway and the candidate&#x27;s answers are lost</source>
        <translation>ktexam-reset: this candidate&#x27;s archives were not written (finish the exam, or write them with a copy for answer-file mode); --force resets anyway and the candidate&#x27;s answers are lost</translation>
    </message>
    <message>
        <source>would %1</source>
        <translation>would %1</translation>
    </message>
    <message>
        <source>still needed: %1</source>
        <translation>still needed: %1</translation>
    </message>
    <message>
        <source>left in place: %1 is named in no update_check.ini, so it would count as an answer file: list it there if it is material, else delete it</source>
        <translation>left in place: %1 is named in no update_check.ini, so it would count as an answer file: list it there if it is material, else delete it</translation>
    </message>
    <message>
        <source>ktexam-reset: %1 was not used; nothing to do</source>
        <translation>ktexam-reset: %1 was not used; nothing to do</translation>
    </message>
    <message>
        <source>ktexam-reset: %1 reset (%2 steps)</source>
        <translation>ktexam-reset: %1 reset (%2 steps)</translation>
    </message>
</context>
</TS>
