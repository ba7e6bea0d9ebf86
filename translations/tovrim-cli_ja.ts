<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>AddCommand</name>
    <message>
        <source>The network&apos;s answer for A + B, as the window&apos;s 加算 (add) button gives it</source>
        <translation>A + B に対するネットワークの答え (ウィンドウの「加算」ボタンと同じ)</translation>
    </message>
    <message>
        <source>First number</source>
        <translation>１つ目の数</translation>
    </message>
    <message>
        <source>Second number</source>
        <translation>２つ目の数</translation>
    </message>
</context>
<context>
    <name>AnswerMap</name>
    <message>
        <source>%1 × output
− (a %2 b)</source>
        <translation>%1 × 出力
− (a %2 b)</translation>
    </message>
    <message>
        <source>outlined:
wrong answer</source>
        <translation>太枠:
間違った答え</translation>
    </message>
</context>
<context>
    <name>CExport</name>
    <message>
        <source>the network cannot be written as C code: a %1 is not a finite number</source>
        <translation>ネットワークを C のコードにできません: %1が有限の数ではありません</translation>
    </message>
    <message>
        <source>the name of the C code is not a C identifier: &apos;%1&apos; (letters, digits and _, beginning with a letter)</source>
        <translation>C のコードの名前が C の識別子ではありません: &apos;%1&apos;（英字・数字・_ で、英字で始まる名前）</translation>
    </message>
    <message>
        <source>the name of the C code is too long: &apos;%1&apos; (at most %2 characters)</source>
        <translation>C のコードの名前が長すぎます: &apos;%1&apos;（%2 文字まで）</translation>
    </message>
    <message>
        <source>the header&apos;s name cannot stand in an #include line: &apos;%1&apos;</source>
        <translation>ヘッダーの名前を #include の行に書けません: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>weight</source>
        <translation>重み</translation>
    </message>
    <message>
        <source>steepness</source>
        <translation>傾き</translation>
    </message>
    <message>
        <source>scaling parameter</source>
        <translation>スケーリングのパラメーター</translation>
    </message>
</context>
<context>
    <name>CascadeCommand</name>
    <message>
        <source>cascade %1 on %2: %3, at most %4 neurons, desired error %5</source>
        <translation>cascade %1、データ %2: %3、最大 %4 ニューロン、目標誤差 %5</translation>
    </message>
    <message>
        <source>from inputs and outputs</source>
        <translation>入力と出力から</translation>
    </message>
    <message>
        <source>neurons %1/%2, error %3</source>
        <translation>ニューロン %1/%2、誤差 %3</translation>
    </message>
    <message>
        <source>neurons added: %1</source>
        <translation>追加したニューロン: %1</translation>
    </message>
    <message>
        <source>Grow a network while it trains: hidden neurons added one at a time, each the best of a pool of trained candidates</source>
        <translation>学習しながらネットワークを育てる: 隠れニューロンを１つずつ、学習させた候補の中で最良のものを追加する</translation>
    </message>
    <message>
        <source>Save the grown network to this file</source>
        <translation>育てたネットワークをこのファイルに保存する</translation>
    </message>
    <message>
        <source>Grow this shortcut network (default: a new one of the data&apos;s inputs and outputs, with no hidden neuron)</source>
        <translation>このショートカット型のネットワークを育てる（既定: データの入力数と出力数で、隠れニューロンのない新しいネットワーク）</translation>
    </message>
    <message>
        <source>Most hidden neurons to add</source>
        <translation>追加する隠れニューロンの最大数</translation>
    </message>
    <message>
        <source>Reproducible random weights: the new network&apos;s and the candidates&apos; (with --from, the candidates&apos;)</source>
        <translation>再現できる乱数の重み: 新しいネットワークと候補のもの（--from では候補のもの）</translation>
    </message>
    <message>
        <source>Training algorithm: rprop, quickprop or sarprop</source>
        <translation>学習アルゴリズム: rprop、quickprop、sarprop のいずれか</translation>
    </message>
    <message>
        <source>Most epochs of each training of the outputs</source>
        <translation>出力の学習１回あたりの最大エポック数</translation>
    </message>
    <message>
        <source>Most epochs of each training of the candidates</source>
        <translation>候補の学習１回あたりの最大エポック数</translation>
    </message>
    <message>
        <source>Candidate groups (each a candidate per activation function and steepness)</source>
        <translation>候補グループの数（各グループは活性化関数と傾きごとに１つの候補）</translation>
    </message>
    <message>
        <source>Scale the network to the data&apos;s own units, as in train-file</source>
        <translation>train-file と同じく、ネットワークをデータ自身の単位にスケーリングする</translation>
    </message>
    <message>
        <source>, validation error %1</source>
        <translation>、検証誤差 %1</translation>
    </message>
</context>
<context>
    <name>ClassReportText</name>
    <message>
        <source>accuracy: %1 (%2 of %3 right)</source>
        <translation>正解率: %1（%3 件中 %2 件正解）</translation>
    </message>
    <message>
        <source>decision: %1 where the output reaches %2, else %3</source>
        <translation>判定: 出力が %2 以上なら %1、それ以外は %3</translation>
    </message>
    <message>
        <source>decision: the largest output (the first of equal ones)</source>
        <translation>判定: 最大の出力（等しいものは先のもの）</translation>
    </message>
    <message>
        <source>class</source>
        <translation>クラス</translation>
    </message>
    <message>
        <source>precision</source>
        <translation>適合率</translation>
    </message>
    <message>
        <source>recall</source>
        <translation>再現率</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>samples</source>
        <translation>サンプル数</translation>
    </message>
    <message>
        <source>confusion matrix (a row per desired class, a column per answer):</source>
        <translation>混同行列（行は正解のクラス、列は答え）:</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>答えなし</translation>
    </message>
</context>
<context>
    <name>Classes</name>
    <message>
        <source>%1 class names for %2 classes</source>
        <translation>クラス %2 個に名前が %1 個あります</translation>
    </message>
</context>
<context>
    <name>CompletionCommand</name>
    <message>
        <source>Write the shell completion of tovrim-cli for SHELL</source>
        <translation>SHELL 用の tovrim-cli のシェル補完を書く</translation>
    </message>
    <message>
        <source>bash, zsh or fish</source>
        <translation>bash、zsh、fish のいずれか</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not one of bash|zsh|fish</source>
        <translation>&apos;%1&apos; は bash|zsh|fish のいずれでもありません</translation>
    </message>
</context>
<context>
    <name>ConfusionMatrix</name>
    <message>
        <source>answer</source>
        <translation>答え</translation>
    </message>
    <message>
        <source>desired class</source>
        <translation>正解のクラス</translation>
    </message>
</context>
<context>
    <name>CreateCommand</name>
    <message>
        <source>Make a new network of the given layer sizes, input layer first</source>
        <translation>指定したレイヤーの大きさで新しいネットワークを作る（入力レイヤーから順に）</translation>
    </message>
    <message>
        <source>Neurons in each layer, input layer first (two layers or more)</source>
        <translation>各レイヤーのニューロン数（入力レイヤーから順に、２レイヤー以上）</translation>
    </message>
    <message>
        <source>Save the network to this file (- for standard output)</source>
        <translation>ネットワークをこのファイルに保存する（- で標準出力）</translation>
    </message>
    <message>
        <source>Share of the possible connections; below 1 makes a sparse network</source>
        <translation>可能な結合のうち使う割合。1 未満で疎なネットワークになる</translation>
    </message>
    <message>
        <source>Start from reproducible random weights</source>
        <translation>再現できる乱数の重みから始める</translation>
    </message>
    <message>
        <source> (default sigmoid)</source>
        <translation>（既定: sigmoid）</translation>
    </message>
    <message>
        <source>A shortcut network: every layer fed by all the layers before it (the kind that cascade grows)</source>
        <translation>ショートカット型のネットワーク: 各レイヤーがその前のすべてのレイヤーから入力を受ける（cascade が育てる種類）</translation>
    </message>
</context>
<context>
    <name>CsvImport</name>
    <message>
        <source>no column %1: columns are numbered from 1 up</source>
        <translation>列 %1 はありません: 列の番号は 1 からです</translation>
    </message>
    <message>
        <source>more values than the library&apos;s data set holds (%1 inputs or outputs in all)</source>
        <translation>ライブラリのデータセットに収まらない数の値です（入力・出力はそれぞれ全部で %1 個まで）</translation>
    </message>
    <message>
        <source>the row is longer than %1 bytes</source>
        <translation>行が %1 バイトより長すぎます</translation>
    </message>
    <message>
        <source>cannot tell the delimiter from the first rows (comma, tab or semicolon): give it</source>
        <translation>最初の行から区切り文字（コンマ、タブ、セミコロン）を判別できません: 指定してください</translation>
    </message>
    <message>
        <source>a quoted field is not closed</source>
        <translation>引用符で囲まれたフィールドが閉じていません</translation>
    </message>
    <message>
        <source>text after the closing quote</source>
        <translation>閉じ引用符の後に文字があります</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>%1列目</translation>
    </message>
    <message>
        <source>line %1, column %2</source>
        <translation>%1行目、%2列目</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>%1行目</translation>
    </message>
    <message>
        <source>cannot import the table: %1: %2</source>
        <translation>表を取り込めません: %1: %2</translation>
    </message>
    <message>
        <source>columns are chosen by name (%1) but the table has no header row</source>
        <translation>列が名前（%1）で選ばれていますが、表に見出し行がありません</translation>
    </message>
    <message>
        <source>no column is named %1</source>
        <translation>%1 という名前の列はありません</translation>
    </message>
    <message>
        <source>%1 names columns %2 and %3</source>
        <translation>%1 は %2列目と %3列目の名前です</translation>
    </message>
    <message>
        <source>no column %1: the table has %2 columns</source>
        <translation>列 %1 はありません: 表の列は %2 個です</translation>
    </message>
    <message>
        <source>%1 is chosen twice</source>
        <translation>%1 が二度選ばれています</translation>
    </message>
    <message>
        <source>one class column, not %1</source>
        <translation>クラスの列は 1 つだけです（%1 個ではなく）</translation>
    </message>
    <message>
        <source>classes are given but no class column</source>
        <translation>クラスが指定されていますが、クラスの列がありません</translation>
    </message>
    <message>
        <source>a class column and output columns cannot be combined</source>
        <translation>クラスの列と出力の列は一緒に使えません</translation>
    </message>
    <message>
        <source>no outputs: choose output columns or a class column</source>
        <translation>出力がありません: 出力の列かクラスの列を選んでください</translation>
    </message>
    <message>
        <source>no inputs: every column is chosen otherwise</source>
        <translation>入力がありません: どの列も別の用途に選ばれています</translation>
    </message>
    <message>
        <source>at least two classes are needed</source>
        <translation>クラスは 2 つ以上必要です</translation>
    </message>
    <message>
        <source>more than %1 classes</source>
        <translation>クラスが %1 個を超えています</translation>
    </message>
    <message>
        <source>a class given without a name</source>
        <translation>名前のないクラスが指定されています</translation>
    </message>
    <message>
        <source>a class name longer than %1 bytes</source>
        <translation>クラス名が %1 バイトより長すぎます</translation>
    </message>
    <message>
        <source>the class %1 is given twice</source>
        <translation>クラス %1 が二度指定されています</translation>
    </message>
    <message>
        <source>an empty field</source>
        <translation>空のフィールドです</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is out of range for a 32-bit float</source>
        <translation>&apos;%1&apos; は 32 ビット浮動小数点数の範囲外です</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a number (C format: 0.5, 1e-3)</source>
        <translation>&apos;%1&apos; は数ではありません（C の書式: 0.5、1e-3）</translation>
    </message>
    <message>
        <source>%1 is not one of the classes given</source>
        <translation>%1 は指定されたクラスのどれでもありません</translation>
    </message>
    <message>
        <source>%1 fields where the first row has %2</source>
        <translation>フィールドが %1 個あります（最初の行は %2 個）</translation>
    </message>
    <message>
        <source>a quote or a line end cannot be the delimiter</source>
        <translation>引用符や改行は区切り文字にできません</translation>
    </message>
    <message>
        <source>a blank line among the rows</source>
        <translation>行の間に空行があります</translation>
    </message>
    <message>
        <source>a column name longer than %1 bytes</source>
        <translation>列の名前が %1 バイトより長すぎます</translation>
    </message>
    <message>
        <source>no rows after the header</source>
        <translation>見出し行の後に行がありません</translation>
    </message>
    <message>
        <source>no rows</source>
        <translation>行がありません</translation>
    </message>
    <message>
        <source>%1, the class column, holds one class only: %2</source>
        <translation>クラスの列 %1 にはクラスが 1 つしかありません: %2</translation>
    </message>
    <message>
        <source>the spool ended early</source>
        <translation>一時ファイルが途中で終わっています</translation>
    </message>
    <message>
        <source>an empty item in the list of columns %1</source>
        <translation>列の一覧 %1 に空の項目があります</translation>
    </message>
    <message>
        <source>the range %1 runs backwards</source>
        <translation>範囲 %1 が逆向きです</translation>
    </message>
    <message>
        <source>a UTF-16 table: save it as UTF-8</source>
        <translation>UTF-16 の表です: UTF-8 で保存してください</translation>
    </message>
    <message>
        <source>the lines end in CR alone: save the table with LF or CR LF line ends</source>
        <translation>行末が CR だけです: 表を LF か CR LF の行末で保存してください</translation>
    </message>
    <message>
        <source>more fields than the first row&apos;s %1</source>
        <translation>フィールドが最初の行の %1 個より多くあります</translation>
    </message>
    <message>
        <source>numbers with decimal commas need another delimiter than the comma</source>
        <translation>小数点にコンマを使う数には、コンマ以外の区切り文字が必要です</translation>
    </message>
    <message>
        <source>%1 is categorical but not an input column</source>
        <translation>%1 はカテゴリの列ですが、入力の列ではありません</translation>
    </message>
    <message>
        <source>outputs are chosen where inputs alone are read</source>
        <translation>入力だけを読むところで出力が選ばれています</translation>
    </message>
    <message>
        <source>an empty field, and the value for empty fields, &apos;%1&apos;, is not a number</source>
        <translation>空のフィールドです。空のフィールドに入れる値 &apos;%1&apos; は数ではありません</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a number (C format: 0.5, 1e-3); a column of text can be taken as categorical, one input per level: --categorical %2</source>
        <translation>&apos;%1&apos; は数ではありません（C の書式: 0.5、1e-3）。文字の列はカテゴリとして、水準ごとに入力 1 つにできます: --categorical %2</translation>
    </message>
    <message>
        <source>%1 is not one of the column&apos;s levels</source>
        <translation>%1 はこの列の水準のどれでもありません</translation>
    </message>
    <message>
        <source>every row has an empty field: %1 rows dropped</source>
        <translation>どの行にも空のフィールドがあります: %1 行を除きました</translation>
    </message>
    <message>
        <source>%1 has no values to fill its empty fields from</source>
        <translation>%1 には空のフィールドを埋めるもとになる値がありません</translation>
    </message>
</context>
<context>
    <name>CurveChart</name>
    <message>
        <source>mean squared error (log)</source>
        <translation>平均二乗誤差（対数）</translation>
    </message>
    <message>
        <source>hidden neurons added</source>
        <translation>追加した隠れニューロン</translation>
    </message>
    <message>
        <source>epoch</source>
        <translation>エポック</translation>
    </message>
    <message>
        <source>error since creation (as the window shows it)</source>
        <translation>作成からの誤差（ウィンドウの表示）</translation>
    </message>
    <message>
        <source>error over %1 now</source>
        <translation>その時点の%1の誤差</translation>
    </message>
    <message>
        <source>error after the outputs&apos; training</source>
        <translation>出力の学習後の誤差</translation>
    </message>
    <message>
        <source>error of the epoch</source>
        <translation>そのエポックの誤差</translation>
    </message>
    <message>
        <source>diverged with %1 neurons added</source>
        <translation>%1 ニューロン追加で発散</translation>
    </message>
    <message>
        <source>diverged by epoch %1</source>
        <translation>%1 エポックまでに発散</translation>
    </message>
    <message>
        <source>right answers of %1</source>
        <translation>%1 問中の正解数</translation>
    </message>
    <message>
        <source>right answers</source>
        <translation>正解数</translation>
    </message>
    <message>
        <source>validation error</source>
        <translation>検証誤差</translation>
    </message>
    <message>
        <source>best with %1 neurons added</source>
        <translation>%1 ニューロン追加で最良</translation>
    </message>
    <message>
        <source>best at epoch %1</source>
        <translation>%1 エポックで最良</translation>
    </message>
    <message>
        <source>mean squared error (log; start to end, %1 decades at most)</source>
        <translation>平均二乗誤差（対数。開始から終了まで、最大 %1 桁）</translation>
    </message>
    <message>
        <source>error on the test data</source>
        <translation>テストデータでの誤差</translation>
    </message>
    <message>
        <source>best validation error</source>
        <translation>最良の検証誤差</translation>
    </message>
</context>
<context>
    <name>CurveFile</name>
    <message>
        <source>the file name must end in .csv, .png or .svg</source>
        <translation>ファイル名は .csv、.png、.svg のいずれかで終わる必要があります</translation>
    </message>
    <message>
        <source>Write the learning curve to this file: CSV, or a 1000 x 600 PNG or SVG chart</source>
        <translation>学習曲線をこのファイルに書く: CSV、または 1000 x 600 の PNG か SVG のチャート</translation>
    </message>
    <message>
        <source>FILE.csv|png|svg</source>
        <translation>ファイル.csv|png|svg</translation>
    </message>
    <message>
        <source>Epochs between the curve&apos;s points</source>
        <translation>学習曲線の点の間のエポック数</translation>
    </message>
    <message>
        <source>Epochs between the curve&apos;s points and the validation&apos;s reports; by default about %1 points in all</source>
        <translation>曲線の点と検証の報告の間のエポック数。既定では全部で約 %1 点</translation>
    </message>
    <message>
        <source>--max-epochs / %1, at least 1</source>
        <translation>--max-epochs / %1、最小 1</translation>
    </message>
</context>
<context>
    <name>DataNames</name>
    <message>
        <source>cannot open it</source>
        <translation>開けません</translation>
    </message>
    <message>
        <source>cannot read it</source>
        <translation>読み込めません</translation>
    </message>
    <message>
        <source>larger than %1 bytes</source>
        <translation>%1 バイトより大きすぎます</translation>
    </message>
    <message>
        <source>the file ends too early</source>
        <translation>ファイルが途中で終わっています</translation>
    </message>
    <message>
        <source>the last line has no line end</source>
        <translation>最後の行に改行がありません</translation>
    </message>
    <message>
        <source>&apos;%1 COUNT&apos; expected</source>
        <translation>&apos;%1 個数&apos; があるはずです</translation>
    </message>
    <message>
        <source>%1 names where the data has %2</source>
        <translation>名前が %1 個あります（データは %2 個）</translation>
    </message>
    <message>
        <source>a backslash that starts no escape (\\, \n, \r, \xHH)</source>
        <translation>エスケープ（\\, \n, \r, \xHH）にならないバックスラッシュがあります</translation>
    </message>
    <message>
        <source>a name longer than %1 bytes</source>
        <translation>名前が %1 バイトより長すぎます</translation>
    </message>
    <message>
        <source>more lines after the last name</source>
        <translation>最後の名前の後に行が続いています</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>%1行目: %2</translation>
    </message>
    <message>
        <source>cannot read the names: %1: %2</source>
        <translation>名前を読み込めません: %1: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; expected</source>
        <translation>&apos;%1&apos; があるはずです</translation>
    </message>
    <message>
        <source>the class %1 is named twice</source>
        <translation>クラス %1 が二度あります</translation>
    </message>
    <message>
        <source>the levels&apos; inputs overlap or lie past the inputs</source>
        <translation>水準の入力が重なっているか、入力の範囲を超えています</translation>
    </message>
</context>
<context>
    <name>DiagramLegend</name>
    <message>
        <source>weight 1 or more</source>
        <translation>重み 1 以上</translation>
    </message>
    <message>
        <source>weight below 1</source>
        <translation>重み 1 未満</translation>
    </message>
    <message>
        <source>neuron</source>
        <translation>ニューロン</translation>
    </message>
    <message>
        <source>bias neuron (always 1)</source>
        <translation>バイアスニューロン（常に 1）</translation>
    </message>
    <message>
        <source>a line&apos;s width: its weight&apos;s whole part in pixels, at least 1 (3.7 and -3.7: 3)</source>
        <translation>線の太さ: 重みの整数部のピクセル数、最小 1（3.7 と -3.7 は 3）</translation>
    </message>
</context>
<context>
    <name>Divergence</name>
    <message>
        <source>the training diverged: the error or the weights are not finite numbers. The network is not saved</source>
        <translation>学習が発散しました: 誤差か重みが有限の数ではありません。ネットワークは保存しません</translation>
    </message>
    <message>
        <source>the training diverged (by epoch %1): the error or the weights are not finite numbers. The network is not saved</source>
        <translation>学習が発散しました（%1 エポックまでに）: 誤差か重みが有限の数ではありません。ネットワークは保存しません</translation>
    </message>
    <message>
        <source>%1: the network is not finite when loaded: its weights are not all finite numbers, which no training mends</source>
        <translation>%1: 読み込んだ時点でネットワークが有限ではありません: 重みに有限でない数があり、学習では直りません</translation>
    </message>
    <message>
        <source>the training diverged (with %1 neurons added): the error or the weights are not finite numbers. The network is not saved</source>
        <translation>学習が発散しました（%1 ニューロン追加で）: 誤差か重みが有限の数ではありません。ネットワークは保存しません</translation>
    </message>
</context>
<context>
    <name>DrawCommand</name>
    <message>
        <source>Write the diagram of a network as PNG</source>
        <translation>ネットワークの図を PNG で書く</translation>
    </message>
    <message>
        <source>PNG file to write (- for standard output)</source>
        <translation>書き込む PNG ファイル（- で標準出力）</translation>
    </message>
</context>
<context>
    <name>EvaluationText</name>
    <message>
        <source>decimal point: %1</source>
        <translation>小数点の位置: %1</translation>
    </message>
    <message>
        <source>inputs outside -1..1, where the fixed-point sums may overflow: %1</source>
        <translation>-1..1 の外の入力（固定小数点の和があふれるおそれがあります）: %1</translation>
    </message>
    <message>
        <source>samples: %1</source>
        <translation>サンプル数: %1</translation>
    </message>
    <message>
        <source>mse (scaled units): %1</source>
        <translation>平均二乗誤差（スケーリング後の単位）: %1</translation>
    </message>
    <message>
        <source>mse: %1</source>
        <translation>平均二乗誤差: %1</translation>
    </message>
    <message>
        <source>bit fail (scaled units): %1 (limit %2)</source>
        <translation>ビット失敗（スケーリング後の単位）: %1（上限 %2）</translation>
    </message>
    <message>
        <source>bit fail: %1 (limit %2)</source>
        <translation>ビット失敗: %1（上限 %2）</translation>
    </message>
    <message>
        <source>largest error per output (the data&apos;s units):</source>
        <translation>出力ごとの最大誤差（データの単位）:</translation>
    </message>
    <message>
        <source>largest error per output:</source>
        <translation>出力ごとの最大誤差:</translation>
    </message>
    <message>
        <source>mean squared error per output (the data&apos;s units):</source>
        <translation>出力ごとの平均二乗誤差（データの単位）:</translation>
    </message>
    <message>
        <source>mean absolute error per output (the data&apos;s units):</source>
        <translation>出力ごとの平均絶対誤差（データの単位）:</translation>
    </message>
    <message>
        <source>R² per output (- where the desired values are all one value):</source>
        <translation>出力ごとの R²（正解の値がすべて同じときは -）:</translation>
    </message>
    <message>
        <source>over all outputs: mean squared error %1, mean absolute error %2</source>
        <translation>全出力で: 平均二乗誤差 %1、平均絶対誤差 %2</translation>
    </message>
    <message>
        <source>mean squared error per output:</source>
        <translation>出力ごとの平均二乗誤差:</translation>
    </message>
    <message>
        <source>mean absolute error per output:</source>
        <translation>出力ごとの平均絶対誤差:</translation>
    </message>
</context>
<context>
    <name>ExportCommand</name>
    <message>
        <source>nothing to export: give --c FILE.c, --fixed FILE.net or both</source>
        <translation>書き出すものがありません: --c FILE.c と --fixed FILE.net のどちらか、または両方を指定してください</translation>
    </message>
    <message>
        <source>decimal point: %1</source>
        <translation>小数点の位置: %1</translation>
    </message>
    <message>
        <source>A network for programs without the library: C code of its run (float, or with --fixed fixed point in 32-bit integers), or the library&apos;s fixed-point network file</source>
        <translation>ライブラリなしで動くプログラムのためのネットワーク: その実行の C のコード（浮動小数点、--fixed では 32 ビット整数の固定小数点）、またはライブラリの固定小数点のネットワークファイル</translation>
    </message>
    <message>
        <source>Write C99 code of the network&apos;s run to FILE.c and its header to FILE.h beside it</source>
        <translation>ネットワークの実行の C99 のコードを FILE.c に、そのヘッダーを隣の FILE.h に書き出す</translation>
    </message>
    <message>
        <source>cannot be - (standard output): the code is two files, FILE.c and its header FILE.h</source>
        <translation>- (標準出力) にはできません: コードは FILE.c とそのヘッダー FILE.h の二つのファイルです</translation>
    </message>
    <message>
        <source>In fixed point, as the library&apos;s fixed-point build runs it: its network file (the library&apos;s own, - for standard output) and the decimal point; with --c, C code in 32-bit integers</source>
        <translation>ライブラリの固定小数点版が実行するとおりの固定小数点で: そのネットワークファイル（ライブラリ自身の形式、- で標準出力）と小数点の位置。--c と共に指定すると 32 ビット整数の C のコード</translation>
    </message>
    <message>
        <source>Prefix of the names that the C code defines (PREFIX_run, PREFIX_NUM_INPUT)</source>
        <translation>C のコードが定義する名前の接頭辞（PREFIX_run、PREFIX_NUM_INPUT）</translation>
    </message>
</context>
<context>
    <name>FixedExport</name>
    <message>
        <source>neuron %1 (layer %2)</source>
        <translation>ニューロン %1（レイヤー %2）</translation>
    </message>
    <message>
        <source>%1 has the activation function %2, which the library&apos;s fixed-point run cannot compute</source>
        <translation>%1 の活性化関数 %2 は、ライブラリの固定小数点の実行では計算できません</translation>
    </message>
    <message>
        <source>%1 has %2 with the steepness %3: the library&apos;s fixed-point run ignores it (only 1 gives the same answers)</source>
        <translation>%1 は %2 で傾きが %3 です: ライブラリの固定小数点の実行は傾きを無視します（同じ答えになるのは 1 のときだけです）</translation>
    </message>
    <message>
        <source>%1 has %2 with the steepness %3: the library&apos;s fixed-point run ignores it (only a positive one gives the same answers)</source>
        <translation>%1 は %2 で傾きが %3 です: ライブラリの固定小数点の実行は傾きを無視します（同じ答えになるのは正のときだけです）</translation>
    </message>
    <message>
        <source>%1 has %2 with the steepness %3, which is not positive in fixed point (the library&apos;s fixed-point run divides by it)</source>
        <translation>%1 は %2 で傾きが %3 ですが、固定小数点では正になりません（ライブラリの固定小数点の実行は傾きで割ります）</translation>
    </message>
    <message>
        <source>the library&apos;s fixed-point file cannot be read</source>
        <translation>ライブラリの固定小数点のファイルを読み込めません</translation>
    </message>
    <message>
        <source>the answer of the program that runs fixed-point networks cannot be read</source>
        <translation>固定小数点のネットワークを実行するプログラムの答えを読み込めません</translation>
    </message>
    <message>
        <source>a scaled network cannot be put in fixed point: the library&apos;s fixed-point file has no scaling, so its network would take raw values for scaled ones</source>
        <translation>スケーリングしたネットワークは固定小数点にできません: ライブラリの固定小数点のファイルにはスケーリングがなく、そのネットワークはスケーリング前の値をスケーリング後の値として受け取ってしまいます</translation>
    </message>
    <message>
        <source>the network&apos;s sums do not fit 32 bits in fixed point (the library&apos;s decimal point is %1): its weights are too large</source>
        <translation>ネットワークの和が固定小数点の 32 ビットに収まりません（ライブラリの小数点の位置は %1）: 重みが大きすぎます</translation>
    </message>
    <message>
        <source>the decimal point is %1: below 6 the fixed-point network is coarse, and the library advises against it</source>
        <translation>小数点の位置は %1 です: 6 未満では固定小数点のネットワークは粗く、ライブラリも勧めていません</translation>
    </message>
    <message>
        <source>at the decimal point %1 the library&apos;s stepwise sigmoid tables overflow 32 bits: its sigmoids reach their ends early</source>
        <translation>小数点の位置 %1 ではライブラリの階段状シグモイドの表が 32 ビットからあふれます: シグモイドが早く端の値に達します</translation>
    </message>
    <message>
        <source>the value %1 does not fit 32 bits in the fixed point of the network (decimal point %2)</source>
        <translation>値 %1 はネットワークの固定小数点の 32 ビットに収まりません（小数点の位置 %2）</translation>
    </message>
</context>
<context>
    <name>FixedHelper</name>
    <message>
        <source>cannot start the program that runs fixed-point networks: %1: %2</source>
        <translation>固定小数点のネットワークを実行するプログラムを起動できません: %1: %2</translation>
    </message>
    <message>
        <source>ended by signal %1</source>
        <translation>シグナル %1 で終了しました</translation>
    </message>
    <message>
        <source>the fixed-point run failed: %1</source>
        <translation>固定小数点の実行に失敗しました: %1</translation>
    </message>
</context>
<context>
    <name>HandOver</name>
    <message>
        <source>cannot start the program that draws pictures: %1: %2</source>
        <translation>絵を描くプログラムを起動できません: %1: %2</translation>
    </message>
    <message>
        <source>cannot draw %1: tovrim-cli-pictures draws the pictures</source>
        <translation>%1 を描けません: 絵を描くのは tovrim-cli-pictures です</translation>
    </message>
    <message>
        <source>it is tovrim-cli again, which draws none</source>
        <translation>絵を描かない tovrim-cli そのものです</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Usage</source>
        <translation>使い方</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>SUBCOMMAND</source>
        <translation>サブコマンド</translation>
    </message>
    <message>
        <source>SUBCOMMANDS</source>
        <translation>サブコマンド</translation>
    </message>
    <message>
        <source>REQUIRED</source>
        <translation>必須</translation>
    </message>
    <message>
        <source>Positionals</source>
        <translation>引数</translation>
    </message>
    <message>
        <source>Env</source>
        <translation>環境変数</translation>
    </message>
    <message>
        <source>Needs</source>
        <translation>必要</translation>
    </message>
    <message>
        <source>Excludes</source>
        <translation>排他</translation>
    </message>
    <message>
        <source>TEXT</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>INT</source>
        <translation>整数</translation>
    </message>
    <message>
        <source>UINT</source>
        <translation>0 以上の整数</translation>
    </message>
    <message>
        <source>FLOAT</source>
        <translation>数</translation>
    </message>
    <message>
        <source>BOOLEAN</source>
        <translation>真偽値</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>NAME,...</source>
        <translation>名前,...</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>POSITIVE</source>
        <translation>正の数</translation>
    </message>
    <message>
        <source>Print this help message and exit</source>
        <translation>このヘルプを表示して終了する</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>) OR (</source>
        <translation>) または (</translation>
    </message>
    <message>
        <source>) AND (</source>
        <translation>) かつ (</translation>
    </message>
    <message>
        <source>Subcommands</source>
        <translation>サブコマンド</translation>
    </message>
    <message>
        <source>default: %1</source>
        <translation>既定値: %1</translation>
    </message>
    <message>
        <source> (%1)</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>; </source>
        <translation>、</translation>
    </message>
    <message>
        <source>a command is required</source>
        <translation>コマンドが必要です</translation>
    </message>
    <message>
        <source>%1 is required</source>
        <translation>%1 が必要です</translation>
    </message>
    <message>
        <source>%1 requires %2</source>
        <translation>%1 には %2 が必要です</translation>
    </message>
    <message>
        <source>%1 cannot be given with %2</source>
        <translation>%1 と %2 は一緒に指定できません</translation>
    </message>
    <message>
        <source>not expected: %1</source>
        <translation>想定外の引数: %1</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a value that it takes</source>
        <translation>%1: &apos;%2&apos; は指定できる値ではありません</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 は値を取りません</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 には値が必要です</translation>
    </message>
    <message>
        <source>%1 takes %2 values, not %3</source>
        <translation>%1 は %3 個ではなく %2 個の値を取ります</translation>
    </message>
    <message>
        <source>%1 takes at least %2 values, not %3</source>
        <translation>%1 は %3 個ではなく %2 個以上の値を取ります</translation>
    </message>
</context>
<context>
    <name>ImportCommand</name>
    <message>
        <source>one character, or tab</source>
        <translation>1 文字か tab です</translation>
    </message>
    <message>
        <source>one column, by number or name</source>
        <translation>番号か名前で 1 列です</translation>
    </message>
    <message>
        <source>cannot open: %1: %2</source>
        <translation>開けません: %1: %2</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>標準入力</translation>
    </message>
    <message>
        <source>samples: %1</source>
        <translation>サンプル数: %1</translation>
    </message>
    <message>
        <source>inputs: %1</source>
        <translation>入力: %1</translation>
    </message>
    <message>
        <source>outputs: %1 classes of %2 (%3)</source>
        <translation>出力: %2 のクラス %1 個（%3）</translation>
    </message>
    <message>
        <source>outputs: %1</source>
        <translation>出力: %1</translation>
    </message>
    <message>
        <source>Turn a delimited text table (CSV, TSV) into a training-data file, with a side-car file of the columns&apos; and classes&apos; names beside it (FILE.names)</source>
        <translation>区切り文字で区切られた表（CSV、TSV）を学習データのファイルにする。列とクラスの名前は隣のファイル（FILE.names）に書く</translation>
    </message>
    <message>
        <source>The table (- for standard input)</source>
        <translation>表（- は標準入力）</translation>
    </message>
    <message>
        <source>Write the training data to this file (- for standard output, without names)</source>
        <translation>学習データをこのファイルに書く（- は標準出力、名前なし）</translation>
    </message>
    <message>
        <source>The fields&apos; delimiter: one character, or tab (default: told from the first rows: comma, tab or semicolon)</source>
        <translation>フィールドの区切り文字: 1 文字か tab（既定: 最初の行から判別: コンマ、タブ、セミコロン）</translation>
    </message>
    <message>
        <source>The first row holds the columns&apos; names</source>
        <translation>最初の行は列の名前</translation>
    </message>
    <message>
        <source>The first row is data (default: a header where a column is chosen by name or a numeric column&apos;s first field is no number)</source>
        <translation>最初の行もデータ（既定: 列を名前で選んだとき、または数値の列の最初のフィールドが数でないときは見出し行）</translation>
    </message>
    <message>
        <source>The input columns, by number, range or name: 1-4,6 or &quot;sepal length,petal length&quot; (default: every column not chosen otherwise)</source>
        <translation>入力の列。番号、範囲、名前で: 1-4,6 や &quot;sepal length,petal length&quot;（既定: ほかに選ばれていないすべての列）</translation>
    </message>
    <message>
        <source>The output columns, numeric, as --inputs takes them</source>
        <translation>出力の列（数値）。--inputs と同じ書き方</translation>
    </message>
    <message>
        <source>The class column (by number or name): each class one output, 1 for the row&apos;s class and 0 for the others</source>
        <translation>クラスの列（番号か名前）: クラスごとに出力 1 つ、その行のクラスは 1、ほかは 0</translation>
    </message>
    <message>
        <source>The classes in the outputs&apos; order, comma-separated (default: the labels found, sorted: by value where all are whole numbers)</source>
        <translation>出力の順のクラス、コンマ区切り（既定: 見つかったラベルを整列: すべて整数なら値の順）</translation>
    </message>
    <message>
        <source>Columns to leave out, as --inputs takes them</source>
        <translation>使わない列。--inputs と同じ書き方</translation>
    </message>
    <message>
        <source>--like: no names beside %1 (%2)</source>
        <translation>--like: %1 の隣に名前がありません（%2）</translation>
    </message>
    <message>
        <source>categorical %1: %2 levels (%3)</source>
        <translation>カテゴリ %1: 水準 %2 個（%3）</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>%1列目</translation>
    </message>
    <message>
        <source>empty fields in %1: %2, filled with %3</source>
        <translation>%1 の空のフィールド: %2 個、%3 で埋めました</translation>
    </message>
    <message>
        <source>empty fields in %1: %2</source>
        <translation>%1 の空のフィールド: %2 個</translation>
    </message>
    <message>
        <source>rows dropped for empty fields: %1</source>
        <translation>空のフィールドのために除いた行: %1</translation>
    </message>
    <message>
        <source>Empty fields: drop (the rows that have one), mean or median (of the column&apos;s values), or a value to fill in (default: refused)</source>
        <translation>空のフィールド: drop（その行を除く）、mean か median（列の値の平均か中央値）、または埋める値（既定: 拒否）</translation>
    </message>
    <message>
        <source>Input columns of text, as --inputs takes them: each level (sorted) one input, 1 for the row&apos;s level and 0 for the others; the levels are kept in the names</source>
        <translation>文字の入力の列。--inputs と同じ書き方: 水準（整列）ごとに入力 1 つ、その行の水準は 1、ほかは 0。水準は名前のファイルに残す</translation>
    </message>
    <message>
        <source>Numbers are written with a decimal comma (0,5); the delimiter is then not the comma</source>
        <translation>数は小数点にコンマを使って書かれている（0,5）。そのとき区切り文字はコンマではない</translation>
    </message>
    <message>
        <source>Map the table as the one that made this data file (or network) was mapped: its categorical columns&apos; levels and its classes, from its names</source>
        <translation>このデータファイル（またはネットワーク）を作った表と同じように表を対応付ける: カテゴリの列の水準とクラスを、その名前のファイルから取る</translation>
    </message>
</context>
<context>
    <name>InfoCommand</name>
    <message>
        <source>layers: %1</source>
        <translation>レイヤー数: %1</translation>
    </message>
    <message>
        <source>  layer %1: %2 neurons, %3 bias</source>
        <translation>  レイヤー %1: ニューロン %2、バイアス %3</translation>
    </message>
    <message>
        <source>connections: %1</source>
        <translation>結合数: %1</translation>
    </message>
    <message>
        <source>network type: %1</source>
        <translation>ネットワークの種類: %1</translation>
    </message>
    <message>
        <source>training algorithm: %1</source>
        <translation>学習アルゴリズム: %1</translation>
    </message>
    <message>
        <source>scaled: yes</source>
        <translation>スケーリング: あり</translation>
    </message>
    <message>
        <source>scaled: no</source>
        <translation>スケーリング: なし</translation>
    </message>
    <message>
        <source>Layers, neurons, connections, type, training algorithm and scaling of a network</source>
        <translation>ネットワークのレイヤー、ニューロン、結合、種類、学習アルゴリズム、スケーリング</translation>
    </message>
    <message>
        <source>inputs: %1</source>
        <translation>入力: %1</translation>
    </message>
    <message>
        <source>classes of %1: %2</source>
        <translation>%1 のクラス: %2</translation>
    </message>
    <message>
        <source>outputs: %1</source>
        <translation>出力: %1</translation>
    </message>
    <message>
        <source>, %1</source>
        <translation>、%1</translation>
    </message>
    <message>
        <source>  layer %1: %2 neuron, %3 bias</source>
        <translation>  レイヤー %1: ニューロン %2 個、バイアス %3 個</translation>
    </message>
</context>
<context>
    <name>InputArguments</name>
    <message>
        <source>Network file (- for standard input)</source>
        <translation>ネットワークファイル（- で標準入力）</translation>
    </message>
    <message>
        <source>The library&apos;s data format: a line &apos;SAMPLES INPUTS OUTPUTS&apos;, then for each sample a line of inputs and a line of outputs; a table converts with `tovrim-cli import`.</source>
        <translation>ライブラリのデータ形式: 1 行目に「サンプル数 入力数 出力数」、続いてサンプルごとに入力の行と出力の行。表は `tovrim-cli import` で変換できます。</translation>
    </message>
    <message>
        <source>Training-data file (- for standard input)</source>
        <translation>学習データファイル（- で標準入力）</translation>
    </message>
    <message>
        <source>NET and DATA</source>
        <translation>NET と DATA</translation>
    </message>
    <message>
        <source>cannot both be - (standard input)</source>
        <translation>両方を -（標準入力）にはできません</translation>
    </message>
</context>
<context>
    <name>InputFile</name>
    <message>
        <source>the file name is empty</source>
        <translation>ファイル名が空です</translation>
    </message>
    <message>
        <source>cannot open: %1: %2</source>
        <translation>開けません: %1: %2</translation>
    </message>
    <message>
        <source>cannot make a temporary file: %1</source>
        <translation>一時ファイルを作れません: %1</translation>
    </message>
    <message>
        <source>cannot write to a temporary file: %1</source>
        <translation>一時ファイルに書き込めません: %1</translation>
    </message>
    <message>
        <source>cannot read standard input</source>
        <translation>標準入力を読み込めません</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>%1 を読めません</translation>
    </message>
</context>
<context>
    <name>MakeDataCommand</name>
    <message>
        <source>Write the 121 sums as training data</source>
        <translation>121 通りの和を学習データとして書く</translation>
    </message>
    <message>
        <source>Training-data file to write (- for standard output)</source>
        <translation>書き込む学習データファイル（- で標準出力）</translation>
    </message>
</context>
<context>
    <name>ManPageCommand</name>
    <message>
        <source>Train the adding network three presses long and save it.</source>
        <translation>足し算のネットワークを 3 回押す分だけ学習させて保存します。</translation>
    </message>
    <message>
        <source>Ask the trained network for 2 + 3.</source>
        <translation>学習したネットワークに 2 + 3 を答えさせます。</translation>
    </message>
    <message>
        <source>Show its answers to all 121 sums.</source>
        <translation>121 通りの足し算すべてへの答えを表示します。</translation>
    </message>
    <message>
        <source>Draw the network as a picture.</source>
        <translation>ネットワークを図に描きます。</translation>
    </message>
    <message>
        <source>Show its layers, functions and training set-up.</source>
        <translation>層、活性化関数、学習の設定を表示します。</translation>
    </message>
    <message>
        <source>Write the 121 sums as training data.</source>
        <translation>121 通りの足し算を学習データとして書き出します。</translation>
    </message>
    <message>
        <source>Make a new 2-5-1 network with reproducible weights.</source>
        <translation>再現できる重みで新しい 2-5-1 ネットワークを作ります。</translation>
    </message>
    <message>
        <source>Train it on the sums for at most 500 epochs.</source>
        <translation>足し算のデータで最大 500 エポック学習させます。</translation>
    </message>
    <message>
        <source>Its outputs for the inputs 2 and 3.</source>
        <translation>入力 2 と 3 に対する出力を表示します。</translation>
    </message>
    <message>
        <source>Its error on the sums, without training.</source>
        <translation>学習させずに、足し算のデータでの誤差を表示します。</translation>
    </message>
    <message>
        <source>Write C code that runs it without the library (adder.c and adder.h).</source>
        <translation>ライブラリなしで実行する C のコード (adder.c と adder.h) を書き出します。</translation>
    </message>
    <message>
        <source>Grow a network of at most 4 hidden neurons on the sums.</source>
        <translation>足し算のデータで、隠れニューロンが最大 4 個のネットワークを育てます。</translation>
    </message>
    <message>
        <source>Compare two training algorithms on the same start, best first.</source>
        <translation>同じ初期状態から 2 つの学習アルゴリズムを比べ、良い順に並べます。</translation>
    </message>
    <message>
        <source>Train a tuning plan in two shards (on two machines, say) and put them together.</source>
        <translation>チューニングの計画を 2 つのシャードに分けて (たとえば 2 台のマシンで) 学習させ、まとめます。</translation>
    </message>
    <message>
        <source>Turn a CSV table into training data, its last column the output.</source>
        <translation>CSV の表を学習データに変換します。最後の列が出力です。</translation>
    </message>
    <message>
        <source>Shuffle the sums into a training part and a test part.</source>
        <translation>足し算のデータをシャッフルして学習用とテスト用に分けます。</translation>
    </message>
    <message>
        <source>Complete tovrim-cli&apos;s commands and options in the running bash.</source>
        <translation>実行中の bash で tovrim-cli のコマンドとオプションを補完します。</translation>
    </message>
    <message>
        <source>0: success. 1: a failure (a missing, unreadable or malformed file, data or a network that does not fit the command, an unwritable output, a text that is not a number, a training that diverged). 2: wrong usage (an unknown command or option, a value out of range). A run ended by a signal (SIGINT, SIGTERM, ...) ends by that signal.</source>
        <translation>0: 成功。1: 失敗 (ファイルがない、読めない、形式が正しくない、データやネットワークがコマンドに合わない、出力を書けない、数値でないテキスト、発散した学習)。2: 使い方の誤り (知らないコマンドやオプション、範囲外の値)。シグナル (SIGINT、SIGTERM など) で終了させられた実行は、そのシグナルで終了します。</translation>
    </message>
    <message>
        <source>User Commands</source>
        <translation>ユーザーコマンド</translation>
    </message>
    <message>
        <source>SEE ALSO</source>
        <translation>関連項目</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>SYNOPSIS</source>
        <translation>書式</translation>
    </message>
    <message>
        <source>DESCRIPTION</source>
        <translation>説明</translation>
    </message>
    <message>
        <source>ARGUMENTS</source>
        <translation>引数</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>DATA FORMAT</source>
        <translation>データ形式</translation>
    </message>
    <message>
        <source>EXIT STATUS</source>
        <translation>終了ステータス</translation>
    </message>
    <message>
        <source>EXAMPLES</source>
        <translation>例</translation>
    </message>
    <message>
        <source>COMMAND</source>
        <translation>コマンド</translation>
    </message>
    <message>
        <source>Each command has its own page, named after it as in tovrim-cli-train(1).</source>
        <translation>各コマンドには、tovrim-cli-train(1) のようにコマンドの名前を付けた専用のページがあります。</translation>
    </message>
    <message>
        <source>COMMANDS</source>
        <translation>コマンド一覧</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 に書き込めません</translation>
    </message>
    <message>
        <source>%1 has no example for its man page</source>
        <translation>%1 の man ページに例がありません</translation>
    </message>
    <message>
        <source>Write tovrim-cli&apos;s man pages into FOLDER</source>
        <translation>tovrim-cli の man ページを FOLDER に書き出す</translation>
    </message>
    <message>
        <source>An existing folder</source>
        <translation>既存のフォルダー</translation>
    </message>
    <message>
        <source>Answer the rows of a new table with the class that a network trained on an imported table gives, found by the names beside it.</source>
        <translation>取り込んだ表で学習させたネットワークが答えるクラスを、新しい表の各行に付けます。列は隣の名前のファイルで見つけます。</translation>
    </message>
</context>
<context>
    <name>NamesFile</name>
    <message>
        <source>cannot remove the names of another network: %1</source>
        <translation>別のネットワークの名前のファイルを削除できません: %1</translation>
    </message>
</context>
<context>
    <name>OutputFiles</name>
    <message>
        <source>cannot make a temporary file: %1</source>
        <translation>一時ファイルを作れません: %1</translation>
    </message>
    <message>
        <source>cannot handle the name of this folder: %1</source>
        <translation>このフォルダーの名前は扱えません: %1</translation>
    </message>
    <message>
        <source>cannot write: %1: %2</source>
        <translation>書き込めません: %1: %2</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>読み込めません: %1</translation>
    </message>
    <message>
        <source>cannot put back %1 (%2). Its former content is kept in %3</source>
        <translation>%1 を元に戻せません（%2）。元の内容は %3 に残しました</translation>
    </message>
    <message>
        <source>the file name is empty</source>
        <translation>ファイル名が空です</translation>
    </message>
    <message>
        <source>cannot write to a folder: %1</source>
        <translation>フォルダーには書き込めません: %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; and &apos;%2&apos; are the same file: one would be lost</source>
        <translation>&apos;%1&apos; と &apos;%2&apos; は同じファイルです: 一方が失われます</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is the file that standard output goes to, which carries the results here</source>
        <translation>&apos;%1&apos; は標準出力の行き先のファイルです。ここでは標準出力に結果を書きます</translation>
    </message>
    <message>
        <source>the output was not written: %1</source>
        <translation>出力が書かれていません: %1</translation>
    </message>
    <message>
        <source>cannot write: %1</source>
        <translation>書き込めません: %1</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>cannot write the picture: %1</source>
        <translation>画像を書き込めません: %1</translation>
    </message>
</context>
<context>
    <name>PredictCommand</name>
    <message>
        <source>no names beside %1 (%2): the table&apos;s columns are found by the names that its training data was imported with</source>
        <translation>%1 の隣に名前がありません（%2）: 表の列は、学習データを取り込んだときの名前で見つけます</translation>
    </message>
    <message>
        <source>cannot open: %1: %2</source>
        <translation>開けません: %1: %2</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>標準入力</translation>
    </message>
    <message>
        <source>the table&apos;s columns give %1 inputs where the network has %2</source>
        <translation>表の列から入力が %1 個できますが、ネットワークの入力は %2 個です</translation>
    </message>
    <message>
        <source>A network&apos;s answers for the rows of a table (CSV, TSV), its columns found by the names beside the network (NET.names) as the import of its training data found them: each row with the class, or the outputs in the data&apos;s units, appended as a column</source>
        <translation>表（CSV、TSV）の各行に対するネットワークの答え。列は、学習データを取り込んだときと同じく、ネットワークの隣の名前のファイル（NET.names）で見つける: 各行の後ろに、クラスか、データの単位の出力を列として付ける</translation>
    </message>
    <message>
        <source>The table (- for standard input)</source>
        <translation>表（- は標準入力）</translation>
    </message>
    <message>
        <source>Write the table with its answers to this file (default: standard output)</source>
        <translation>答えを付けた表をこのファイルに書く（既定: 標準出力）</translation>
    </message>
    <message>
        <source>Numbers are written with a decimal comma (0,5)</source>
        <translation>数は小数点にコンマを使って書かれている（0,5）</translation>
    </message>
</context>
<context>
    <name>RunCommand</name>
    <message>
        <source>line %1: </source>
        <translation>%1 行目: </translation>
    </message>
    <message>
        <source>%1 inputs are needed, but there are %2</source>
        <translation>入力は %1 個必要ですが %2 個あります</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is out of range for a 32-bit float</source>
        <translation>&apos;%1&apos; は 32 ビット浮動小数点数の範囲外です</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a floating-point number</source>
        <translation>&apos;%1&apos; は浮動小数点数ではありません</translation>
    </message>
    <message>
        <source>cannot read standard input</source>
        <translation>標準入力を読み込めません</translation>
    </message>
    <message>
        <source>cannot be - (standard input) when the inputs come from there</source>
        <translation>入力を標準入力から読むときは -（標準入力）にできません</translation>
    </message>
    <message>
        <source>Run a network: inputs on the command line give one line of outputs; without them, each line of standard input does</source>
        <translation>ネットワークを実行する: コマンドラインの入力で出力を１行、入力がなければ標準入力の各行ごとに１行</translation>
    </message>
    <message>
        <source>Network file (- for standard input, with inputs X)</source>
        <translation>ネットワークファイル（- で標準入力、入力 X があるとき）</translation>
    </message>
    <message>
        <source>Input values (C format: 0.5, -1e-3)</source>
        <translation>入力値（C の書式: 0.5、-1e-3）</translation>
    </message>
    <message>
        <source>line %1: longer than %2 bytes, the most that a line of this network&apos;s inputs may be</source>
        <translation>%1 行目: %2 バイトより長い行です（このネットワークの入力の 1 行はそこまでです）</translation>
    </message>
    <message>
        <source>no class names beside the network (%1 is missing or names no classes): each class is its output&apos;s number, counted from 0; with one output, 1 from the middle of its range on, else 0</source>
        <translation>ネットワークの隣にクラスの名前がありません（%1 がないか、クラスの名前がありません）: 各クラスはその出力の番号で、0 から数えます。出力が 1 つなら、範囲の中央以上で 1、それ以外は 0</translation>
    </message>
    <message>
        <source>End each line with the class that the outputs answer: the largest output&apos;s (the first of equal ones), for one output 1 from the middle of its range on, else 0; named by NET.names where it names classes, else numbered from 0 as the outputs are</source>
        <translation>各行の最後に出力が答えるクラスを付ける: 最大の出力のもの（等しいものは先のもの）、出力が 1 つなら範囲の中央以上で 1、それ以外は 0。NET.names がクラスの名前を持つときはその名前、なければ出力と同じく 0 から数えた番号</translation>
    </message>
</context>
<context>
    <name>RunLayout</name>
    <message>
        <source>the network has no layers to run</source>
        <translation>ネットワークに実行できるレイヤーがありません</translation>
    </message>
    <message>
        <source>the network&apos;s connections are not in the library&apos;s order</source>
        <translation>ネットワークの結合がライブラリの順序になっていません</translation>
    </message>
    <message>
        <source>neuron %1 reads neuron %2, which the run computes after it: its answers depend on the run before</source>
        <translation>ニューロン %1 は、実行でそれより後に計算されるニューロン %2 を読みます: 答えが前回の実行に左右されます</translation>
    </message>
</context>
<context>
    <name>ShardOptions</name>
    <message>
        <source>%1 is no number</source>
        <translation>%1 は数ではありません</translation>
    </message>
    <message>
        <source>JOB_COMPLETION_INDEX needs --shard-count</source>
        <translation>JOB_COMPLETION_INDEX には --shard-count が必要です</translation>
    </message>
    <message>
        <source>%1 is not set</source>
        <translation>%1 が設定されていません</translation>
    </message>
    <message>
        <source>Train only shard I of N: the runs whose index in the plan (layouts, algorithms, hidden functions, seeds, folds; the fold innermost) is I-1 modulo N; their results go to --shard-out, for tune-merge</source>
        <translation>N 個のうちシャード I だけを学習する: 計画（構成、アルゴリズム、隠れ関数、シード、分割。分割が最も内側）での番号が N を法として I-1 である実行。結果は tune-merge のため --shard-out へ</translation>
    </message>
    <message>
        <source>I/N with 1 &lt;= I &lt;= N expected</source>
        <translation>1 &lt;= I &lt;= N の I/N が必要です</translation>
    </message>
    <message>
        <source>The shard file that --shard writes</source>
        <translation>--shard が書くシャードファイル</translation>
    </message>
    <message>
        <source>needs --shard or --shard-from-env</source>
        <translation>--shard か --shard-from-env が必要です</translation>
    </message>
    <message>
        <source>the variables give shard %1, not I/N with 1 &lt;= I &lt;= N</source>
        <translation>変数が与えるシャードは %1 で、1 &lt;= I &lt;= N の I/N ではありません</translation>
    </message>
    <message>
        <source>--shard-count %1 disagrees with %2=%3</source>
        <translation>--shard-count %1 は %2=%3 と一致しません</translation>
    </message>
    <message>
        <source>%1 names one shard for the whole task, and its %2=%3 processes would each train it: start one process per task</source>
        <translation>%1 はタスク全体で一つのシャードを指すので、その %2=%3 個のプロセスがそれぞれ同じシャードを学習してしまいます: タスクごとにプロセスを一つだけ起動してください</translation>
    </message>
    <message>
        <source>the array&apos;s %1 tasks are not %2 to %3 in steps of %4: give the array as A-B or A-B:S</source>
        <translation>配列の %1 個のタスクは %2 から %3 まで %4 おきではありません: 配列は A-B か A-B:S の形で指定してください</translation>
    </message>
    <message>
        <source>SLURM_ARRAY_TASK_ID=%1 is not one of the array&apos;s tasks</source>
        <translation>SLURM_ARRAY_TASK_ID=%1 は配列のタスクのどれでもありません</translation>
    </message>
    <message>
        <source>none of the schedulers&apos; variables is set</source>
        <translation>スケジューラーの変数がどれも設定されていません</translation>
    </message>
    <message>
        <source>Take --shard from the scheduler&apos;s variables, the first set of: SLURM_ARRAY_TASK_ID (with SLURM_ARRAY_TASK_MIN, _MAX, _STEP and _COUNT; an array A-B or A-B:S), JOB_COMPLETION_INDEX (from 0; with --shard-count), OMPI_COMM_WORLD_RANK and OMPI_COMM_WORLD_SIZE, PMI_RANK and PMI_SIZE, SLURM_PROCID and SLURM_NTASKS (srun). An array&apos;s task wins over ranks; a task that runs several ranks is refused</source>
        <translation>--shard をスケジューラーの変数から取る。次のうち最初に設定されているもの: SLURM_ARRAY_TASK_ID（SLURM_ARRAY_TASK_MIN、_MAX、_STEP、_COUNT とともに。配列は A-B か A-B:S）、JOB_COMPLETION_INDEX（0 から。--shard-count とともに）、OMPI_COMM_WORLD_RANK と OMPI_COMM_WORLD_SIZE、PMI_RANK と PMI_SIZE、SLURM_PROCID と SLURM_NTASKS（srun）。配列のタスクがランクより優先され、複数のランクを実行するタスクは拒否される</translation>
    </message>
    <message>
        <source>The shards&apos; count where the variables do not give it (JOB_COMPLETION_INDEX); elsewhere it must be theirs</source>
        <translation>変数が与えないときのシャードの数（JOB_COMPLETION_INDEX）。それ以外では変数の数と同じでなければならない</translation>
    </message>
</context>
<context>
    <name>SharedOptions</name>
    <message>
        <source>Write JSON</source>
        <translation>JSON で書く</translation>
    </message>
    <message>
        <source>Stop at this error</source>
        <translation>誤差がこの値になったら止める</translation>
    </message>
    <message>
        <source>Activation function of the output layer</source>
        <translation>出力レイヤーの活性化関数</translation>
    </message>
    <message>
        <source>the network&apos;s own</source>
        <translation>ネットワーク自身の設定</translation>
    </message>
    <message>
        <source>new random numbers each run</source>
        <translation>実行ごとに新しい乱数</translation>
    </message>
</context>
<context>
    <name>SideCarNames</name>
    <message>
        <source>inputs with one value throughout, scaled to the middle of their range (they carry nothing to learn from): %1</source>
        <translation>値がすべて同じ入力は、範囲の中央にスケーリングしました（学習できることがありません）: %1</translation>
    </message>
    <message>
        <source>the names in %1 have no column names (the data came from a table without a header row): a table&apos;s columns cannot be found by them</source>
        <translation>%1 の名前には列の名前がありません（データは見出し行のない表から作られました）: それでは表の列を見つけられません</translation>
    </message>
</context>
<context>
    <name>Sinks</name>
    <message>
        <source>cannot use a temporary file in %1</source>
        <translation>%1 に一時ファイルを作れません</translation>
    </message>
    <message>
        <source>cannot write: %1</source>
        <translation>書き込めません: %1</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>読み込めません: %1</translation>
    </message>
</context>
<context>
    <name>Split</name>
    <message>
        <source>at least two parts are needed</source>
        <translation>部分は 2 つ以上必要です</translation>
    </message>
    <message>
        <source>every fraction must be a number above 0</source>
        <translation>割合はどれも 0 より大きい数でなければなりません</translation>
    </message>
    <message>
        <source>part %1 would hold no samples: %2 samples are too few</source>
        <translation>部分 %1 にサンプルが入りません: サンプル %2 個では少なすぎます</translation>
    </message>
    <message>
        <source>at least two folds are needed</source>
        <translation>分割（fold）は 2 つ以上必要です</translation>
    </message>
    <message>
        <source>%1 folds of %2 samples: at most one fold a sample</source>
        <translation>サンプル %2 個に %1 分割: 分割はサンプル 1 個に 1 つまでです</translation>
    </message>
</context>
<context>
    <name>SplitCommand</name>
    <message>
        <source>--fractions or --folds</source>
        <translation>--fractions か --folds</translation>
    </message>
    <message>
        <source>one of them is required</source>
        <translation>どちらかが必要です</translation>
    </message>
    <message>
        <source>%1 files for %2 fractions: one file for each</source>
        <translation>割合 %2 個にファイルが %1 個あります: 割合ごとに 1 つ必要です</translation>
    </message>
    <message>
        <source>one name for the folds&apos; files</source>
        <translation>分割のファイルの名前は 1 つです</translation>
    </message>
    <message>
        <source>fold %1: %2 samples to train on (%3), %4 held out (%5)</source>
        <translation>分割 %1: 学習用 %2 サンプル（%3）、取り置き %4 サンプル（%5）</translation>
    </message>
    <message>
        <source>%1: %2 samples</source>
        <translation>%1: %2 サンプル</translation>
    </message>
    <message>
        <source>seed: %1</source>
        <translation>シード: %1</translation>
    </message>
    <message>
        <source>stratified by class</source>
        <translation>クラスごとに層化</translation>
    </message>
    <message>
        <source>Split a training-data file into parts by fractions (training, validation, test) or into k folds, shuffled by a seed: the same seed gives the same files everywhere; stratified by class when the outputs are one-hot; names carried to every part</source>
        <translation>学習データのファイルを割合で部分（学習、検証、テスト）に、または k 個の分割に分ける。シードで並べ替え、同じシードならどこでも同じファイルになる。出力がワンホットならクラスごとに層化し、名前はすべての部分に付ける</translation>
    </message>
    <message>
        <source>The parts&apos; shares, one per file of -o: 0.7,0.15,0.15</source>
        <translation>各部分の割合。-o のファイルごとに 1 つ: 0.7,0.15,0.15</translation>
    </message>
    <message>
        <source>k folds: -o NAME writes NAME-i-train.data and NAME-i-test.data for each fold i</source>
        <translation>k 個の分割: -o NAME で分割 i ごとに NAME-i-train.data と NAME-i-test.data を書く</translation>
    </message>
    <message>
        <source>The parts&apos; files, in the fractions&apos; order; for folds, their name&apos;s start</source>
        <translation>各部分のファイル（割合の順）。分割ではファイル名の先頭</translation>
    </message>
    <message>
        <source>The shuffle&apos;s seed (default: drawn, and shown)</source>
        <translation>並べ替えのシード（既定: 無作為に選んで表示）</translation>
    </message>
    <message>
        <source>Shuffle all samples alike, even when the outputs are one-hot classes</source>
        <translation>出力がワンホットのクラスでも、すべてのサンプルを区別せずに並べ替える</translation>
    </message>
</context>
<context>
    <name>TableCommand</name>
    <message>
        <source>a %1 b as the network in %2 answers</source>
        <translation>%2 のネットワークが答える a %1 b</translation>
    </message>
    <message>
        <source>%1/%2 correct</source>
        <translation>%1/%2 正解</translation>
    </message>
    <message>
        <source>The network&apos;s answers for 0..10 + 0..10</source>
        <translation>0..10 + 0..10 に対するネットワークの答え</translation>
    </message>
    <message>
        <source>Write the answer map, an 800 x 700 picture, to this PNG file</source>
        <translation>答えのマップ（800 x 700 の図）をこの PNG ファイルに書く</translation>
    </message>
    <message>
        <source>Write the answer map to this SVG file</source>
        <translation>答えのマップをこの SVG ファイルに書く</translation>
    </message>
</context>
<context>
    <name>Terminal</name>
    <message>
        <source>cannot write to standard output</source>
        <translation>標準出力に書き込めません</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>警告: %1</translation>
    </message>
</context>
<context>
    <name>TestCommand</name>
    <message>
        <source>The error of the network in fixed point (export --fixed), as the library&apos;s fixed-point build runs it</source>
        <translation>固定小数点にしたネットワーク（export --fixed）の誤差。ライブラリの固定小数点版が実行するとおりに求める</translation>
    </message>
    <message>
        <source>test %1 on %2: accuracy %3</source>
        <translation>test %1（%2）: 正解率 %3</translation>
    </message>
    <message>
        <source>A single output&apos;s class is 1 from this value on, else 0 (default: the middle of the output&apos;s range)</source>
        <translation>出力が 1 つのとき、この値以上ならクラス 1、それ以外は 0（既定: 出力の範囲の中央）</translation>
    </message>
    <message>
        <source>Picture of the confusion matrix (.png or .svg)</source>
        <translation>混同行列の画像（.png か .svg）</translation>
    </message>
    <message>
        <source>The outputs are classes: also accuracy, each class&apos;s precision, recall and F1, and the confusion matrix; the largest output wins (the first of equal ones), a single output decides between two classes at --threshold. Given where a side-car of names (DATA.names or NET.names) says so, or where the data&apos;s several outputs are one-hot; the classes are named from the side-car</source>
        <translation>出力はクラス: 正解率、クラスごとの適合率・再現率・F1、混同行列も出す。最大の出力が勝ち（等しいものは先のもの）、出力が 1 つなら --threshold で 2 クラスを分ける。名前のファイル（DATA.names か NET.names）がクラスと言うとき、またはデータの複数の出力が one-hot のときは指定なしでも出す。クラスの名前は名前のファイルから取る</translation>
    </message>
    <message>
        <source>A network&apos;s error on a training-data file, without training: mean squared error, bit fails, largest error per output; for outputs that are not classes, the mean squared and absolute errors in the data&apos;s units and R² per output</source>
        <translation>学習させずに、学習データのファイルに対するネットワークの誤差を求める: 平均二乗誤差、ビット失敗、出力ごとの最大誤差。出力がクラスでなければ、データの単位での平均二乗誤差と平均絶対誤差、出力ごとの R² も</translation>
    </message>
    <message>
        <source>Write each sample&apos;s desired and answered outputs, in the data&apos;s units, to this CSV file</source>
        <translation>各サンプルの正解の出力と答えた出力を、データの単位で、この CSV ファイルに書く</translation>
    </message>
</context>
<context>
    <name>TrainCommand</name>
    <message>
        <source>train %1, seed %2: %3 × %4 epochs over %5</source>
        <translation>train %1、シード %2: %5で %3 × %4 エポック</translation>
    </message>
    <message>
        <source>none</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>1 press</source>
        <translation>1 回</translation>
    </message>
    <message>
        <source>%1 presses</source>
        <translation>%1 回</translation>
    </message>
    <message>
        <source>press %1/%2, epoch %3/%4</source>
        <translation>%1/%2 回目、エポック %3/%4</translation>
    </message>
    <message>
        <source>Continue training the network in this file</source>
        <translation>このファイルのネットワークの学習を続ける</translation>
    </message>
    <message>
        <source>How many presses</source>
        <translation>押す回数</translation>
    </message>
    <message>
        <source>Start from a reproducible random network</source>
        <translation>再現できる乱数のネットワークから始める</translation>
    </message>
    <message>
        <source>Write the network&apos;s diagram to this PNG file</source>
        <translation>ネットワークの図をこの PNG ファイルに書く</translation>
    </message>
    <message>
        <source>Train the adding network (2-5-2-1) on the 121 sums, as the window&apos;s 学習 (train) button does</source>
        <translation>加算ネットワーク (2-5-2-1) を 121 通りの和で学習させる (ウィンドウの「学習」ボタンと同じ)</translation>
    </message>
    <message>
        <source>the trained network is not saved (-o FILE saves it)</source>
        <translation>学習したネットワークは保存されません（-o FILE で保存します）</translation>
    </message>
    <message>
        <source>Epochs per press (0: none; the error printed is then the network&apos;s error on the 121 sums, as test measures it)</source>
        <translation>１回押すごとのエポック数（0: 学習しない。そのとき表示する誤差は、test が測るとおりの、121 通りの足し算に対するネットワークの誤差）</translation>
    </message>
    <message>
        <source>Save the network to this file; without it the trained network is not kept (a note on a terminal says so)</source>
        <translation>ネットワークをこのファイルに保存する。指定しないと学習したネットワークは残らない（端末ではその旨を表示する）</translation>
    </message>
</context>
<context>
    <name>TrainFileCommand</name>
    <message>
        <source>train-file %1 on %2: %3, at most %4 epochs, desired error %5</source>
        <translation>train-file %1、データ %2: %3、最大 %4 エポック、目標誤差 %5</translation>
    </message>
    <message>
        <source>epoch %1/%2</source>
        <translation>エポック %1/%2</translation>
    </message>
    <message>
        <source>Train a saved network from a training-data file</source>
        <translation>保存したネットワークを学習データファイルで学習させる</translation>
    </message>
    <message>
        <source>Save the trained network to this file</source>
        <translation>学習したネットワークをこのファイルに保存する</translation>
    </message>
    <message>
        <source>Training algorithm</source>
        <translation>学習アルゴリズム</translation>
    </message>
    <message>
        <source>Learning rate</source>
        <translation>学習率</translation>
    </message>
    <message>
        <source>Learning momentum</source>
        <translation>学習のモーメンタム</translation>
    </message>
    <message>
        <source>Scale the network to the data&apos;s own units, as the data file spans them; saved with the network, so that run and test then take and give raw values</source>
        <translation>ネットワークを、データファイルの値の範囲に合わせてデータ自身の単位にスケーリングする。ネットワークと一緒に保存されるので、run と test はそのままの値を受け取り、返す</translation>
    </message>
    <message>
        <source>, validation error %1</source>
        <translation>、検証誤差 %1</translation>
    </message>
    <message>
        <source>Reproducible random numbers: the new weights of --init-weights and what SARPROP draws</source>
        <translation>再現できる乱数: --init-weights の新しい重みと SARPROP が使う乱数</translation>
    </message>
    <message>
        <source>epochs trained: %1</source>
        <translation>学習したエポック数: %1</translation>
    </message>
    <message>
        <source>Most epochs to train (0: none; the error printed is then the network&apos;s error on the data, as test measures it)</source>
        <translation>学習する最大エポック数（0: 学習しない。そのとき表示する誤差は、test が測るとおりの、データに対するネットワークの誤差）</translation>
    </message>
</context>
<context>
    <name>TrainingOptions</name>
    <message>
        <source>Activation function of the hidden layers</source>
        <translation>隠れレイヤーの活性化関数</translation>
    </message>
    <message>
        <source>The error that training minimises: tanh (the library&apos;s default, which weighs large differences more) or linear; saved with the network</source>
        <translation>学習が小さくする誤差: tanh（ライブラリの既定。大きな差をより重く見る）か linear。ネットワークと一緒に保存される</translation>
    </message>
    <message>
        <source>Start from new weights: random in LOW,HIGH, or widrow-nguyen (spread over the training data&apos;s inputs)</source>
        <translation>新しい重みから始める: LOW,HIGH の範囲の乱数か、widrow-nguyen（学習データの入力の範囲に広げる）</translation>
    </message>
    <message>
        <source>Start from random weights in LOW,HIGH (default -0.5,0.5)</source>
        <translation>LOW,HIGH の範囲の乱数の重みから始める（既定 -0.5,0.5）</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not LOW,HIGH (two numbers, the lower first) or %2</source>
        <translation>&apos;%1&apos; は LOW,HIGH（小さいほうを先にした２つの数）でも %2 でもありません</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not LOW,HIGH (two numbers, the lower first)</source>
        <translation>&apos;%1&apos; は LOW,HIGH（小さいほうを先にした２つの数）ではありません</translation>
    </message>
</context>
<context>
    <name>TrainingSetup</name>
    <message>
        <source>scaling and Widrow and Nguyen&apos;s start need training data</source>
        <translation>スケーリングと Widrow-Nguyen の初期値には学習データが必要です</translation>
    </message>
</context>
<context>
    <name>TuneChart</name>
    <message>
        <source>%1 seed %2</source>
        <translation>%1 シード %2</translation>
    </message>
    <message>
        <source>%1 fold %2</source>
        <translation>%1 分割 %2</translation>
    </message>
    <message>
        <source>tune on %1: %2 epochs, each run&apos;s error on its held-out fold of %3</source>
        <translation>tune、データ %1: %2 エポック、各実行の誤差は %3 分割のうち除外した分割で測定</translation>
    </message>
    <message>
        <source>tune on %1: %2 epochs from the same start, validation error on %3</source>
        <translation>tune、データ %1: 同じ初期状態から %2 エポック、%3 に対する検証誤差</translation>
    </message>
    <message>
        <source>tune on %1: %2 epochs, validation error on %3</source>
        <translation>tune、データ %1: %2 エポック、%3 に対する検証誤差</translation>
    </message>
    <message>
        <source>tune on %1: %2 epochs from the same start</source>
        <translation>tune、データ %1: 同じ初期状態から %2 エポック</translation>
    </message>
    <message>
        <source>tune on %1: %2 epochs</source>
        <translation>tune、データ %1: %2 エポック</translation>
    </message>
</context>
<context>
    <name>TuneCommand</name>
    <message>
        <source>candidates %1/%2 trained</source>
        <translation>候補 %1/%2 を学習済み</translation>
    </message>
    <message>
        <source>candidates %1/%2 trained, last %3: %4</source>
        <translation>候補 %1/%2 を学習済み、最後は %3: %4</translation>
    </message>
    <message>
        <source>Which training set-up suits this data: the same start trained with each algorithm (and hidden function) for a fixed number of epochs, in parallel; best first</source>
        <translation>このデータに合う学習の設定を探す: 同じ初期状態から各アルゴリズム（と隠れレイヤーの関数）で決まったエポック数だけ並行して学習させ、良い順に示す</translation>
    </message>
    <message>
        <source>Start from this network</source>
        <translation>このネットワークから始める</translation>
    </message>
    <message>
        <source>Reproducible random numbers: the new network&apos;s weights and what SARPROP draws (default 1)</source>
        <translation>再現できる乱数: 新しいネットワークの重みと SARPROP が使う乱数（既定 1）</translation>
    </message>
    <message>
        <source>Training algorithms to try (default: all five)</source>
        <translation>試す学習アルゴリズム（既定: ５つすべて）</translation>
    </message>
    <message>
        <source>Epochs each candidate trains</source>
        <translation>各候補が学習するエポック数</translation>
    </message>
    <message>
        <source>Epochs between the curves&apos; points</source>
        <translation>学習曲線の点の間のエポック数</translation>
    </message>
    <message>
        <source>A second data file: sort by the error on it</source>
        <translation>２つ目のデータファイル: これに対する誤差で並べる</translation>
    </message>
    <message>
        <source>Candidates trained at once (default: the cores)</source>
        <translation>同時に学習させる候補の数（既定: コア数）</translation>
    </message>
    <message>
        <source>Save the best candidate&apos;s network to this file</source>
        <translation>最良の候補のネットワークをこのファイルに保存する</translation>
    </message>
    <message>
        <source>Chart of every candidate&apos;s learning curve (.png or .svg)</source>
        <translation>すべての候補の学習曲線のチャート（.png か .svg）</translation>
    </message>
    <message>
        <source>--from or --layers</source>
        <translation>--from か --layers</translation>
    </message>
    <message>
        <source>one of them is required</source>
        <translation>どちらかが必要です</translation>
    </message>
    <message>
        <source>Or from a new network of these layer sizes; give --layers once per layout to try several (--layers 2 1 --layers 2 5 1)</source>
        <translation>またはこのレイヤーサイズの新しいネットワークから。複数の構成を試すには構成ごとに --layers を与える（--layers 2 1 --layers 2 5 1）</translation>
    </message>
    <message>
        <source>Train every set-up from this many seeds: --seed S and S+1 ... S+K-1; the table then shows each set-up&apos;s mean and standard deviation, ranked by the mean of its ranking error, and the seed of its best run</source>
        <translation>各設定をこの数のシードから学習する: --seed S と S+1 … S+K-1。表は各設定の平均と標準偏差を順位付けの誤差の平均で並べ、最良の実行のシードを示す</translation>
    </message>
    <message>
        <source>more folds than the data&apos;s %1 samples</source>
        <translation>分割数がデータのサンプル数 %1 を超えています</translation>
    </message>
    <message>
        <source>Cross-validate on the data file: split it into k folds as split --folds does with --seed, train every set-up and seed on each k-1 folds and validate it on the fold held out (--patience stops on it)</source>
        <translation>データファイルで交差検証する: split --folds が --seed で分けるのと同じく k 個に分割し、各設定と各シードを k-1 個の分割で学習して、残した分割で検証する(--patience はそれで止める)</translation>
    </message>
    <message>
        <source>needs --validate or --folds</source>
        <translation>--validate か --folds が必要です</translation>
    </message>
    <message>
        <source>Scale every start to the data&apos;s own units before training, as in train-file; the best network is saved scaled</source>
        <translation>学習の前に、すべての開始ネットワークをデータ自身の単位にスケーリングする（train-file と同じ）。最良のネットワークはスケーリング付きで保存する</translation>
    </message>
    <message>
        <source>Hidden activation functions to try with each algorithm (a layout without hidden layers is trained once per algorithm)</source>
        <translation>各アルゴリズムで試す隠れレイヤーの活性化関数 (隠れレイヤーのない構成はアルゴリズムごとに一度だけ学習)</translation>
    </message>
</context>
<context>
    <name>TuneMergeCommand</name>
    <message>
        <source>Every shard file of the plan, once</source>
        <translation>計画のすべてのシャードファイルを一度ずつ</translation>
    </message>
    <message>
        <source>Save the best run&apos;s network to this file</source>
        <translation>最良の実行のネットワークをこのファイルに保存する</translation>
    </message>
    <message>
        <source>Put together the shard files of one tune plan (tune --shard I/N --shard-out FILE): the table, the JSON, the best network and the chart that tune without --shard gives</source>
        <translation>一つの tune 計画のシャードファイル（tune --shard I/N --shard-out FILE）をまとめる: --shard なしの tune と同じ表、JSON、最良のネットワーク、グラフ</translation>
    </message>
    <message>
        <source>Chart of every run&apos;s learning curve (.png or .svg), as tune --chart draws it</source>
        <translation>すべての実行の学習曲線のチャート（.png か .svg）、tune --chart と同じもの</translation>
    </message>
</context>
<context>
    <name>TuneShards</name>
    <message>
        <source>cannot make a temporary folder</source>
        <translation>一時フォルダーを作れません</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>%1 を読めません</translation>
    </message>
    <message>
        <source>%1 is no shard file of tune</source>
        <translation>%1 は tune のシャードファイルではありません</translation>
    </message>
    <message>
        <source>%1 is a shard file of another version of tune (%2, this one reads %3): make the shards again with this tovrim-cli</source>
        <translation>%1 は別の版の tune のシャードファイルです（版 %2、この tovrim-cli が読むのは版 %3）: この tovrim-cli でシャードを作り直してください</translation>
    </message>
    <message>
        <source>%1 is a shard of another plan</source>
        <translation>%1 は別の計画のシャードです</translation>
    </message>
    <message>
        <source>shard %1 given twice (%2)</source>
        <translation>シャード %1 が二度与えられました（%2）</translation>
    </message>
    <message>
        <source>%1 does not hold its shard&apos;s runs</source>
        <translation>%1 はそのシャードの実行を持っていません</translation>
    </message>
    <message>
        <source>shard %1 of %2 is missing</source>
        <translation>シャード %1/%2 がありません</translation>
    </message>
    <message>
        <source>the shards do not hold the whole plan</source>
        <translation>シャードが計画の全体を持っていません</translation>
    </message>
</context>
<context>
    <name>TuneTable</name>
    <message>
        <source>candidate</source>
        <translation>候補</translation>
    </message>
    <message>
        <source>mse</source>
        <translation>平均二乗誤差</translation>
    </message>
    <message>
        <source>validation mse</source>
        <translation>検証の平均二乗誤差</translation>
    </message>
    <message>
        <source>best epoch</source>
        <translation>最良のエポック</translation>
    </message>
    <message>
        <source>test mse</source>
        <translation>テストの平均二乗誤差</translation>
    </message>
    <message>
        <source>set-up</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>mse mean</source>
        <translation>平均二乗誤差の平均</translation>
    </message>
    <message>
        <source>mse sd</source>
        <translation>その標準偏差</translation>
    </message>
    <message>
        <source>held-out mean</source>
        <translation>検証分割の誤差の平均</translation>
    </message>
    <message>
        <source>held-out sd</source>
        <translation>その標準偏差</translation>
    </message>
    <message>
        <source>validation mean</source>
        <translation>検証誤差の平均</translation>
    </message>
    <message>
        <source>validation sd</source>
        <translation>その標準偏差</translation>
    </message>
    <message>
        <source>test mean</source>
        <translation>テスト誤差の平均</translation>
    </message>
    <message>
        <source>test sd</source>
        <translation>その標準偏差</translation>
    </message>
    <message>
        <source>best seed</source>
        <translation>最良のシード</translation>
    </message>
    <message>
        <source>best fold</source>
        <translation>最良の分割</translation>
    </message>
    <message>
        <source>best held-out errors</source>
        <translation>検証分割での最良の誤差</translation>
    </message>
    <message>
        <source>best validation errors</source>
        <translation>最良の検証誤差</translation>
    </message>
    <message>
        <source>test errors</source>
        <translation>テスト誤差</translation>
    </message>
    <message>
        <source>training errors</source>
        <translation>学習誤差</translation>
    </message>
    <message>
        <source>ranked by the mean of each set-up&apos;s %1; the best run: %2, seed %3, fold %4
</source>
        <translation>各設定の%1の平均で順位付け。最良の実行: %2、シード %3、分割 %4
</translation>
    </message>
    <message>
        <source>ranked by the mean of each set-up&apos;s %1; the best run: %2, seed %3
</source>
        <translation>各設定の%1の平均で順位付け。最良の実行: %2、シード %3
</translation>
    </message>
</context>
<context>
    <name>ValidationOptions</name>
    <message>
        <source>Measure the network on this data file at every report (a validation set): the curve and the output show its error and the best report by it</source>
        <translation>報告のたびにこのデータファイルでネットワークを測る（検証セット）: 学習曲線と出力にその誤差と、それによる最良の報告を示す</translation>
    </message>
    <message>
        <source>Stop after this many reports in a row without a new best validation error, and save the network of the best report</source>
        <translation>検証誤差の最良が更新されない報告がこの回数続いたら止め、最良の報告のネットワークを保存する</translation>
    </message>
    <message>
        <source>A new best validation error must lie below the best so far by more than this share of it (0: any lower error)</source>
        <translation>新しい最良の検証誤差は、それまでの最良よりその値のこの割合を超えて低くなければならない（0: 低ければよい）</translation>
    </message>
    <message>
        <source>Save the network of the best report by the validation set rather than the last (always so with --patience)</source>
        <translation>最後ではなく、検証セットで最良の報告のネットワークを保存する（--patience では常にそうする）</translation>
    </message>
    <message>
        <source>error %1, validation error %2</source>
        <translation>誤差 %1、検証誤差 %2</translation>
    </message>
    <message>
        <source>best after %1 hidden neurons added: %2</source>
        <translation>隠れニューロン %1 個の追加後が最良: %2</translation>
    </message>
    <message>
        <source>best at epoch %1: %2</source>
        <translation>%1 エポックが最良: %2</translation>
    </message>
    <message>
        <source> (saved)</source>
        <translation>（保存済み）</translation>
    </message>
    <message>
        <source> (the last is saved)</source>
        <translation>（保存したのは最後のもの）</translation>
    </message>
    <message>
        <source>stopped after %1 hidden neurons added: no new best in %2 reports</source>
        <translation>隠れニューロン %1 個の追加後に停止: %2 回の報告で最良の更新なし</translation>
    </message>
    <message>
        <source>stopped at epoch %1: no new best in %2 reports</source>
        <translation>%1 エポックで停止: %2 回の報告で最良の更新なし</translation>
    </message>
    <message>
        <source>error %1, validation error %2 (mean squared, the data&apos;s units)</source>
        <translation>誤差 %1、検証誤差 %2（平均二乗、データの単位）</translation>
    </message>
</context>
<context>
    <name>Validators</name>
    <message>
        <source>&apos;%1&apos; is too large: at most %2</source>
        <translation>&apos;%1&apos; は大きすぎます: 最大 %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a whole number</source>
        <translation>&apos;%1&apos; は整数ではありません</translation>
    </message>
    <message>
        <source>must be %1 or more</source>
        <translation>%1 以上でなければなりません</translation>
    </message>
    <message>
        <source>a whole number, %1 or more</source>
        <translation>%1 以上の整数</translation>
    </message>
    <message>
        <source>%1 or less</source>
        <translation>%1 以下</translation>
    </message>
    <message>
        <source>%1 or more</source>
        <translation>%1 以上</translation>
    </message>
    <message>
        <source>from %1 to %2</source>
        <translation>%1 から %2 まで</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>数</translation>
    </message>
    <message>
        <source>a number, %1</source>
        <translation>%1の数</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is out of range for a 32-bit float</source>
        <translation>&apos;%1&apos; は 32 ビット浮動小数点数の範囲外です</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a number (C format: 0.5, 1e-3)</source>
        <translation>&apos;%1&apos; は数ではありません（C の書式: 0.5、1e-3）</translation>
    </message>
    <message>
        <source>must be %1</source>
        <translation>%1でなければなりません</translation>
    </message>
    <message>
        <source>a file name cannot be empty</source>
        <translation>ファイル名が空です</translation>
    </message>
    <message>
        <source>the file name must end in %1</source>
        <translation>ファイル名は %1 で終わる必要があります</translation>
    </message>
    <message>
        <source>FILE%1</source>
        <translation>ファイル%1</translation>
    </message>
    <message>
        <source>cannot be - (standard output), which carries the results here</source>
        <translation>-（標準出力）にはできません。ここでは標準出力に結果を書きます</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not one of %2</source>
        <translation>&apos;%1&apos; は %2 のいずれでもありません</translation>
    </message>
</context>
<context>
    <name>Writers</name>
    <message>
        <source>tovrim-cli %1 handed the command over to tovrim-cli-pictures %2, which draws pictures only for its own version: install both of one version</source>
        <translation>tovrim-cli %1 からコマンドを渡されましたが、tovrim-cli-pictures %2 は同じバージョンの tovrim-cli の絵しか描きません: 両方を同じバージョンでインストールしてください</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Run with --help for more information.</source>
        <translation>詳しくは --help を付けて実行してください。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a tovrim-cli command. Commands: %2</source>
        <translation>&apos;%1&apos; は tovrim-cli のコマンドではありません。コマンド: %2</translation>
    </message>
    <message>
        <source>Tovrim on the terminal: train a 2-5-2-1 network to add, run, draw and tune it.</source>
        <translation>端末の Tovrim: 2-5-2-1 のネットワークに足し算を学習させ、実行し、図にし、調整する。</translation>
    </message>
    <message>
        <source>Display program version information and exit</source>
        <translation>プログラムのバージョンを表示して終了する</translation>
    </message>
    <message>
        <source>Show no progress</source>
        <translation>進み具合を表示しない</translation>
    </message>
</context>
</TS>
