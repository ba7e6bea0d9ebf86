<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AdditionSession</name>
    <message>
        <source>ネットワークがありません</source>
        <translation>there is no network</translation>
    </message>
</context>
<context>
    <name>BroxFann</name>
    <message>
        <source>レイヤーが多すぎます</source>
        <translation>too many layers</translation>
    </message>
    <message>
        <source>ニューロン数が0のレイヤーは作れません</source>
        <translation>cannot make a layer of 0 neurons</translation>
    </message>
    <message>
        <source>結合数が多すぎます</source>
        <translation>too many connections</translation>
    </message>
    <message>
        <source>学習できません: 学習に使えない活性化関数があります (FANN エラー 12)</source>
        <translation>cannot train: the network has an activation function that cannot be trained (FANN error 12)</translation>
    </message>
    <message>
        <source>２レイヤー以上が必要です</source>
        <translation>at least 2 layers are needed</translation>
    </message>
    <message>
        <source>結合率が負です</source>
        <translation>the connection rate is negative</translation>
    </message>
    <message>
        <source>ネットワークを作成できません</source>
        <translation>cannot create the network</translation>
    </message>
    <message>
        <source>重みの範囲 %1..%2 が正しくありません</source>
        <translation>the weights&apos; range %1..%2 is not valid</translation>
    </message>
</context>
<context>
    <name>BroxFannFiles</name>
    <message>
        <source>一時フォルダーに書き込めません: %1: %2</source>
        <translation>cannot write to the temporary folder: %1: %2</translation>
    </message>
    <message>
        <source>一時フォルダーに書き込めません: %1</source>
        <translation>cannot write to the temporary folder: %1</translation>
    </message>
    <message>
        <source>一時ファイルを読み込めません: %1: %2</source>
        <translation>cannot read the temporary file: %1: %2</translation>
    </message>
    <message>
        <source>ネットワークファイルを読み込めません: %1</source>
        <translation>cannot read the network file: %1</translation>
    </message>
</context>
<context>
    <name>BroxFannScaling</name>
    <message>
        <source>スケーリングできません: %1 %2 の値が大きすぎます</source>
        <translation>cannot scale: the values of %1 %2 are too large</translation>
    </message>
    <message>
        <source>スケーリングできません: %1 %2 の値がすべて同じです</source>
        <translation>cannot scale: the values of %1 %2 are all the same</translation>
    </message>
    <message>
        <source>スケーリングできません: %1 %2 の値は近すぎて浮動小数点数では区別できません</source>
        <translation>cannot scale: the values of %1 %2 are too close together for a float to tell apart</translation>
    </message>
    <message>
        <source>入力</source>
        <translation>input</translation>
    </message>
    <message>
        <source>出力</source>
        <translation>output</translation>
    </message>
    <message>
        <source>スケーリングできません</source>
        <translation>cannot scale</translation>
    </message>
</context>
<context>
    <name>BroxFannTesting</name>
    <message>
        <source>ネットワークを作成できません</source>
        <translation>cannot create the network</translation>
    </message>
</context>
<context>
    <name>BroxFannTraining</name>
    <message>
        <source>学習できません: メモリが足りません (FANN エラー %1)</source>
        <translation>cannot train: out of memory (FANN error %1)</translation>
    </message>
    <message>
        <source>学習できません: FANN エラー %1</source>
        <translation>cannot train: FANN error %1</translation>
    </message>
    <message>
        <source>カスケード学習にはショートカット型の全結合ネットワークが必要です: %1</source>
        <translation>cascade training needs a fully connected shortcut network: %1</translation>
    </message>
    <message>
        <source>カスケード学習にはショートカット型のネットワークが必要です</source>
        <translation>cascade training needs a shortcut network</translation>
    </message>
    <message>
        <source>結合率が %1 です</source>
        <translation>its connection rate is %1</translation>
    </message>
    <message>
        <source>レイヤー %1 にバイアスニューロンがあります</source>
        <translation>layer %1 has a bias neuron</translation>
    </message>
    <message>
        <source>ニューロン %1 の入力が前のすべてのニューロンではありません</source>
        <translation>the inputs of neuron %1 are not all the neurons before it</translation>
    </message>
    <message>
        <source>結合が多すぎます</source>
        <translation>it has too many connections</translation>
    </message>
    <message>
        <source>カスケード学習の学習アルゴリズムは rprop、quickprop、sarprop のいずれかです</source>
        <translation>the training algorithm for cascade training must be rprop, quickprop or sarprop</translation>
    </message>
    <message>
        <source>カスケード学習の候補がありません (候補グループ数 %1)</source>
        <translation>cascade training has no candidates (%1 candidate groups)</translation>
    </message>
    <message>
        <source>カスケード学習の候補が多すぎます: %1 (グループ %2 × 活性化関数 %3 × 急峻度 %4、最大 %5)</source>
        <translation>cascade training has too many candidates: %1 (%2 groups × %3 activation functions × %4 steepnesses, at most %5)</translation>
    </message>
    <message>
        <source>カスケード学習の候補の活性化関数 %1 は学習に使えません</source>
        <translation>the cascade candidates&apos; activation function %1 cannot be trained</translation>
    </message>
    <message>
        <source>学習データの入力 %1・出力 %2 がネットワークの入力 %3・出力 %4 と合いません</source>
        <translation>the data&apos;s %1 inputs and %2 outputs do not fit the network&apos;s %3 inputs and %4 outputs</translation>
    </message>
    <message>
        <source>入力の範囲が０か広すぎるので、Widrow-Nguyen の初期値を計算できません</source>
        <translation>cannot compute the Widrow-Nguyen start: the inputs&apos; range is zero or too wide</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>範囲チェックエラー</source>
        <translation>range check error</translation>
    </message>
    <message>
        <source>範囲チェックエラー: %1</source>
        <translation>range check error: %1</translation>
    </message>
    <message>
        <source>整数のオーバーフロー</source>
        <translation>integer overflow</translation>
    </message>
    <message>
        <source>整数のオーバーフロー: %1</source>
        <translation>integer overflow: %1</translation>
    </message>
</context>
<context>
    <name>FannText</name>
    <message>
        <source>空のファイルです</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>テキストではありません</source>
        <translation>not text</translation>
    </message>
    <message>
        <source>ファイルが途中で終わっています</source>
        <translation>the file ends too early</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>数が大きすぎます</source>
        <translation>the number is too large</translation>
    </message>
    <message>
        <source>数ではありません</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>有限の数ではありません</source>
        <translation>not a finite number</translation>
    </message>
    <message>
        <source>範囲外の値です</source>
        <translation>the value is out of range</translation>
    </message>
    <message>
        <source>最後のレコードの後に余分なデータがあります</source>
        <translation>extra data after the last record</translation>
    </message>
    <message>
        <source>%1行目</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>開けません: %1</source>
        <translation>cannot open: %1</translation>
    </message>
    <message>
        <source>読み込めません: %1</source>
        <translation>cannot read: %1</translation>
    </message>
</context>
<context>
    <name>NetworkFile</name>
    <message>
        <source>範囲外の値です</source>
        <translation>the value is out of range</translation>
    </message>
    <message>
        <source>数が大きすぎます</source>
        <translation>the number is too large</translation>
    </message>
    <message>
        <source>２レイヤー以上が必要です</source>
        <translation>at least 2 layers are needed</translation>
    </message>
    <message>
        <source>未知の活性化関数です</source>
        <translation>unknown activation function</translation>
    </message>
    <message>
        <source>ニューロン数が0のレイヤーがあります</source>
        <translation>a layer has 0 neurons</translation>
    </message>
    <message>
        <source>バイアスニューロンに入力があります</source>
        <translation>a bias neuron has inputs</translation>
    </message>
    <message>
        <source>入力数が前のレイヤーのニューロン数を超えています</source>
        <translation>more inputs than the layer before has neurons</translation>
    </message>
    <message>
        <source>存在しないニューロンです</source>
        <translation>no such neuron</translation>
    </message>
    <message>
        <source>未知の学習アルゴリズムです</source>
        <translation>unknown training algorithm</translation>
    </message>
    <message>
        <source>ネットワークファイルを読み込めません</source>
        <translation>cannot read the network file</translation>
    </message>
    <message>
        <source>ネットワークファイルの形式ではありません</source>
        <translation>not in the network file format</translation>
    </message>
</context>
<context>
    <name>NeuronBmp</name>
    <message>
        <source>図が大きすぎます: %1 × %2 ピクセル（上限 各辺 %3 ピクセル、計 %4 ピクセル）</source>
        <translation>the diagram is too large: %1 × %2 pixels (at most %3 pixels a side and %4 pixels in all)</translation>
    </message>
    <message>
        <source>結合 %1（ニューロン %2 → %3）の重み %4</source>
        <translation>the weight %4 of connection %1 (neuron %2 → %3)</translation>
    </message>
    <message>
        <source>図を作れません: メモリが足りません</source>
        <translation>cannot make the diagram: out of memory</translation>
    </message>
</context>
<context>
    <name>NumberTexts</name>
    <message>
        <source>&apos;%1&apos; は浮動小数点数ではありません</source>
        <translation>&apos;%1&apos; is not a floating-point number</translation>
    </message>
</context>
<context>
    <name>Task</name>
    <message>
        <source>%1 通りの%2</source>
        <translation>the %1 %2</translation>
    </message>
    <message>
        <source>入力 %1・出力 %2 のネットワークです（%3には入力 %4・出力 %5 が必要です）</source>
        <translation>the network&apos;s inputs and outputs are %1 and %2 (%3 need %4 and %5)</translation>
    </message>
    <message>
        <source>足し算</source>
        <translation>sums</translation>
    </message>
</context>
<context>
    <name>TrainingDataFile</name>
    <message>
        <source>サンプルがありません</source>
        <translation>no samples</translation>
    </message>
    <message>
        <source>ネットワークの入力数 %1 と合いません</source>
        <translation>does not match the network&apos;s number of inputs, %1</translation>
    </message>
    <message>
        <source>ネットワークの出力数 %1 と合いません</source>
        <translation>does not match the network&apos;s number of outputs, %1</translation>
    </message>
    <message>
        <source>入力がありません</source>
        <translation>there are no inputs</translation>
    </message>
    <message>
        <source>出力がありません</source>
        <translation>there are no outputs</translation>
    </message>
    <message>
        <source>数が大きすぎます</source>
        <translation>the number is too large</translation>
    </message>
    <message>
        <source>学習データを読み込めません</source>
        <translation>cannot read the training data</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>out of memory</translation>
    </message>
</context>
<context>
    <name>WholeFile</name>
    <message>
        <source>書き込めません: %1: %2</source>
        <translation>cannot write: %1: %2</translation>
    </message>
</context>
</TS>
