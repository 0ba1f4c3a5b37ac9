<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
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
        <translation>使い方: ktexam-check 試験フォルダ
        ktexam-check --install-copies プログラム 試験フォルダ

用意した試験フォルダを試験日の前に確かめ、問題をファイルと直し方とともに
すべて表示します: 部とその設定、プログラムのコピー、&quot;1&quot; にした表示モードの
問題ページ（と開始時にプログラムが開くページ）、ページの位置（アンカー）、
ページ内の画像とリンク、ページの文字コードの宣言、解答欄の上限と選択肢の記号、
正答、画像、INI の文字コード、プログラムが読まないセクションとキー（近い
正しい名前つき）、update_check.ini にあるのに実技用にない素材、インストール
された ktexam でないプログラムのコピー（別のプログラムや、更新前に残った
コピー）と名前を変えた部のコピー、100 % で表示できない大きさの画像、
フォルダの外を指すパス、採点データ作成ツール、そしてフォルダがすでに
受験者に使われていないか（ktexam-reset で初期状態に戻せます）。

--install-copies プログラム 試験フォルダ
    プログラム（ktexam、例 /usr/bin/ktexam）のコピーを部ごとに、部の
    setup.ini の 部種名称 から &quot;[&quot; + 部 + &quot;]&quot; + 部種名称 の名前で置きます:
    できればハードリンク、できなければ実行できるコピーで、シンボリック
    リンクにはしません。Windows 用の名前のコピー（&quot;[1]知識試験.exe&quot;）は
    消すように表示します。

終了コード: 0 問題なし（またはコピーを置いた）、1 問題あり（またはコピーを
置けなかった）、2 引数の誤り。
</translation>
    </message>
    <message>
        <source>%1: hard link to %2</source>
        <translation>%1: %2 へのハードリンク</translation>
    </message>
    <message>
        <source>%1: copy of %2</source>
        <translation>%1: %2 のコピー</translation>
    </message>
    <message>
        <source> (%1 is not used on this system; delete it)</source>
        <translation>（%1 はこのシステムでは使いません。消してください）</translation>
    </message>
    <message>
        <source>%1 is not an executable program file</source>
        <translation>%1 は実行できるプログラムファイルではありません</translation>
    </message>
    <message>
        <source>%1 is not an exam folder (no system/system.ini)</source>
        <translation>%1 は試験フォルダではありません（system/system.ini がありません）</translation>
    </message>
    <message>
        <source>%1: [基本情報] 部数 is not set</source>
        <translation>%1: [基本情報] 部数 が設定されていません</translation>
    </message>
    <message>
        <source>%1: [基本情報] 部種名称 is empty or not a file name: run ktexam-check first</source>
        <translation>%1: [基本情報] 部種名称 が空か、ファイル名に使えません。先に ktexam-check で確かめてください</translation>
    </message>
    <message>
        <source>ktexam-check: %1</source>
        <translation>ktexam-check: %1</translation>
    </message>
    <message>
        <source>ktexam-check: %1 is not a folder</source>
        <translation>ktexam-check: %1 はフォルダではありません</translation>
    </message>
    <message>
        <source>ktexam-check: %1 has no problems</source>
        <translation>ktexam-check: %1 に問題はありません</translation>
    </message>
    <message>
        <source>ktexam-check: %1 problem(s)</source>
        <translation>ktexam-check: 問題 %1 件</translation>
    </message>
</context>
<context>
    <name>ktexam-preview</name>
    <message>
        <source>could not write %1</source>
        <translation>%1 を書き込めませんでした</translation>
    </message>
    <message>
        <source>%1 page(s) failed</source>
        <translation>表示できなかったページ %1</translation>
    </message>
    <message>
        <source>Pages through the question pages of a part in its display modes.</source>
        <translation>部の問題ページを表示モードごとにめくります。</translation>
    </message>
    <message>
        <source>the exam folder</source>
        <translation>試験フォルダ</translation>
    </message>
    <message>
        <source>part number (default 1)</source>
        <translation>部の番号（省略時 1）</translation>
    </message>
    <message>
        <source>page with two counters like the practical panel (no question list)</source>
        <translation>実技のパネルのように二つのカウンターでめくる（問題一覧なし）</translation>
    </message>
    <message>
        <source>page through every display mode and report each page</source>
        <translation>すべての表示モードをめくり、ページごとに結果を表示する</translation>
    </message>
    <message>
        <source>save the window as PNG and exit</source>
        <translation>ウィンドウを PNG で保存して終了する</translation>
    </message>
    <message>
        <source>The part&#x27;s question pages are missing.</source>
        <translation>試験ファイルが存在しません。</translation>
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
        <translation>使い方: ktexam-reset 試験フォルダ [--dry-run] [--force]

使用済みの試験フォルダを用意したばかりの状態に戻し、次の受験者がそのフォルダで
受験できるようにします。消すもの・空にするもの（実行しながら一覧にします）:
  system/shiken.ini      受験者の情報と試験日の記録
  system/N/setup.ini     試験開始、正常終了、[試験時間] now と add、
                         配置のセクション [画面情報] と [図・仕上り見本]
  system/N/              a.csv、log.txt、cpu.txt、layout.ini
  system/                log.txt、Error.log、temp.zip、bk_temp.zip
  実技用/                 受験者が保存したすべてのファイル（update_check.ini に
                         ある素材を除く）と Office のロックファイル
  採点データ作成          ツールがフォルダにあれば 連携未実行 を &quot;1&quot; に戻す
試験の内容（設定、ページ、画像、正答、素材）には触れません。本番の試験の終了で
消えた素材は「まだ必要」と表示します。用意した元のフォルダからコピーしてください。

フォルダのプログラムのコピーが動いている間と、この受験者の答案ファイルか
バックアップがフォルダの横（親フォルダ）にないときは実行しません。
受験者の解答が失われるためです。

オプション:
  --dry-run   行う内容を一覧にするだけで、何も変えません
  --force     受験者の答案ファイルがなくても初期化します
  -h, --help  この説明を表示します

終了コード: 0 初期化した（または何もすることがない）、1 実行しなかった
またはまだ必要なものがある、2 引数の誤り。
</translation>
    </message>
    <message>
        <source>remove %1</source>
        <translation>%1 を消す</translation>
    </message>
    <message>
        <source>remove folder %1/</source>
        <translation>フォルダ %1/ を消す</translation>
    </message>
    <message>
        <source>%1: [%2] %3 cleared (was &quot;%4&quot;)</source>
        <translation>%1: [%2] %3 を空にする（元は &quot;%4&quot;）</translation>
    </message>
    <message>
        <source>%1: [%2] %3 set to &quot;%4&quot; (was &quot;%5&quot;)</source>
        <translation>%1: [%2] %3 を &quot;%4&quot; にする（元は &quot;%5&quot;）</translation>
    </message>
    <message>
        <source>%1: [%2] %3 removed (was &quot;%4&quot;)</source>
        <translation>%1: [%2] %3 を消す（元は &quot;%4&quot;）</translation>
    </message>
    <message>
        <source>%1: section [%2] removed</source>
        <translation>%1: セクション [%2] を消す</translation>
    </message>
    <message>
        <source>ktexam-reset: unexpected argument %1</source>
        <translation>ktexam-reset: 予期しない引数 %1</translation>
    </message>
    <message>
        <source>ktexam-reset: %1 is not an exam folder (no system/system.ini)</source>
        <translation>ktexam-reset: %1 は試験フォルダではありません（system/system.ini がありません）</translation>
    </message>
    <message>
        <source>ktexam-reset: %1 is running (a copy of that name holds its instance lock or runs from the folder); end it before resetting the folder</source>
        <translation>ktexam-reset: %1 が動いています（その名前のコピーが起動中か、フォルダから実行されています）。終了してから初期化してください</translation>
    </message>
    <message>
        <source>ktexam-reset: archive not found: %1</source>
        <translation>ktexam-reset: 答案ファイルがありません: %1</translation>
    </message>
    <message>
        <source>ktexam-reset: this candidate&#x27;s archives were not written (finish the exam, or write them with a copy for answer-file mode); --force resets anyway and the candidate&#x27;s answers are lost</source>
        <translation>ktexam-reset: この受験者の答案ファイルが作られていません（試験を最後まで終えるか、答案作成モードのコピーで作ってください）。--force で初期化すると受験者の解答は失われます</translation>
    </message>
    <message>
        <source>would %1</source>
        <translation>（予定）%1</translation>
    </message>
    <message>
        <source>still needed: %1</source>
        <translation>まだ必要: %1</translation>
    </message>
    <message>
        <source>left in place: %1 is named in no update_check.ini, so it would count as an answer file: list it there if it is material, else delete it</source>
        <translation>残しました: %1 はどの update_check.ini にもないため、解答ファイルとして数えられます。素材なら update_check.ini に加え、そうでなければ消してください</translation>
    </message>
    <message>
        <source>ktexam-reset: %1 was not used; nothing to do</source>
        <translation>ktexam-reset: %1 は使われていません。何もしません</translation>
    </message>
    <message>
        <source>ktexam-reset: %1 reset (%2 steps)</source>
        <translation>ktexam-reset: %1 を初期化しました（%2 件）</translation>
    </message>
</context>
</TS>
