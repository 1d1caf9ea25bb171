<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Mainform</name>
    <message>
        <source>Kelvoran1.3</source>
        <translation>Kelvoran1.3</translation>
    </message>
    <message>
        <source>ImagePanel</source>
        <translation>ImagePanel</translation>
    </message>
    <message>
        <source>ネストの深さ</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>11</source>
        <translation>11</translation>
    </message>
    <message>
        <source>12</source>
        <translation>12</translation>
    </message>
    <message>
        <source>13</source>
        <translation>13</translation>
    </message>
    <message>
        <source>14</source>
        <translation>14</translation>
    </message>
    <message>
        <source>15</source>
        <translation>15</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
    <message>
        <source>編集</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>線の太さ</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>線の色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>自動ｻｲｽﾞ調整</source>
        <translation>Auto fit</translation>
    </message>
    <message>
        <source>データの記録</source>
        <translation>Save data</translation>
    </message>
    <message>
        <source>データの読み出し</source>
        <translation>Open data</translation>
    </message>
    <message>
        <source>画像のコピー</source>
        <translation>Copy picture</translation>
    </message>
    <message>
        <source>初期化</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>終&#x3000;了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>lblMyname</source>
        <translation>lblMyname</translation>
    </message>
    <message>
        <source>lblIam</source>
        <translation>lblIam</translation>
    </message>
    <message>
        <source>lblToday</source>
        <translation>lblToday</translation>
    </message>
    <message>
        <source>ver 1.3</source>
        <translation>ver 1.3</translation>
    </message>
</context>
<context>
    <name>kelvoran::CoordinateDialog</name>
    <message>
        <source>座標の入力</source>
        <translation>Enter coordinates</translation>
    </message>
    <message>
        <source>ワールド座標．式も書けます：+ − * / ^ ( ) sqrt sin cos tan pi 60°</source>
        <translation>World coordinates. Expressions work too: + − * / ^ ( ) sqrt sin cos tan pi 60°</translation>
    </message>
    <message>
        <source>%1文字目：</source>
        <translation>Character %1: </translation>
    </message>
    <message>
        <source>式がありません</source>
        <translation>No expression</translation>
    </message>
    <message>
        <source>読めない文字です</source>
        <translation>Unreadable character</translation>
    </message>
    <message>
        <source>数か式が必要です</source>
        <translation>A number or an expression is needed</translation>
    </message>
    <message>
        <source>「)」が足りません</source>
        <translation>A “)” is missing</translation>
    </message>
    <message>
        <source>知らない名前です</source>
        <translation>Unknown name</translation>
    </message>
    <message>
        <source>「(」が必要です</source>
        <translation>A “(” is needed</translation>
    </message>
    <message>
        <source>値が有限になりません</source>
        <translation>The value is not finite</translation>
    </message>
    <message>
        <source>括弧や符号の入れ子が深すぎます</source>
        <translation>Brackets or signs are nested too deeply</translation>
    </message>
</context>
<context>
    <name>kelvoran::ExportDialog</name>
    <message>
        <source>書き出し</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>PNG 画像</source>
        <translation>PNG image</translation>
    </message>
    <message>
        <source>SVG 図</source>
        <translation>SVG drawing</translation>
    </message>
    <message>
        <source>PDF 文書</source>
        <translation>PDF document</translation>
    </message>
    <message>
        <source>EMF 図</source>
        <translation>EMF drawing</translation>
    </message>
    <message>
        <source>GIF アニメーション</source>
        <translation>GIF animation</translation>
    </message>
    <message>
        <source>WebP アニメーション</source>
        <translation>WebP animation</translation>
    </message>
    <message>
        <source>MP4 動画</source>
        <translation>MP4 video</translation>
    </message>
    <message>
        <source>WebM 動画</source>
        <translation>WebM video</translation>
    </message>
    <message>
        <source>プロッタ用 SVG</source>
        <translation>SVG for plotters</translation>
    </message>
    <message>
        <source>HP-GL（プロッタ）</source>
        <translation>HP-GL (plotters)</translation>
    </message>
    <message>
        <source>形式:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>深さごとのファイルは名前の %d（%02d）に深さが入ります</source>
        <translation>With one file per depth, the depth goes into the name&apos;s %d (%02d)</translation>
    </message>
    <message>
        <source>参照…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>ファイル:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>ピクセル</source>
        <translation>Pixels</translation>
    </message>
    <message>
        <source>大きさ:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>ミリメートル</source>
        <translation>Millimetres</translation>
    </message>
    <message>
        <source>今の深さ（%1）</source>
        <translation>Current depth (%1)</translation>
    </message>
    <message>
        <source>範囲</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>深さ:</source>
        <translation>Depth:</translation>
    </message>
    <message>
        <source>今の表示</source>
        <translation>Current view</translation>
    </message>
    <message>
        <source>全体を合わせる</source>
        <translation>Fit the whole curve</translation>
    </message>
    <message>
        <source>範囲の取り方:</source>
        <translation>Framing:</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>透明</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>背景:</source>
        <translation>Background:</translation>
    </message>
    <message>
        <source>ポスター（PDF を複数の用紙に分けます）</source>
        <translation>Poster (the PDF over several sheets)</translation>
    </message>
    <message>
        <source>列 × 行:</source>
        <translation>Columns × rows:</translation>
    </message>
    <message>
        <source>用紙:</source>
        <translation>Paper:</translation>
    </message>
    <message>
        <source>重なり:</source>
        <translation>Overlap:</translation>
    </message>
    <message>
        <source>アニメーション</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>深さ一段のコマ数:</source>
        <translation>Frames per depth step:</translation>
    </message>
    <message>
        <source>毎秒のコマ数:</source>
        <translation>Frames per second:</translation>
    </message>
    <message>
        <source>繰り返し再生</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>プロッタ</source>
        <translation>Plotter</translation>
    </message>
    <message>
        <source>ペンの数:</source>
        <translation>Pens:</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>＝ %1 × %2 ピクセル</source>
        <translation>= %1 × %2 pixels</translation>
    </message>
    <message>
        <source>書き出すファイル</source>
        <translation>File to export</translation>
    </message>
    <message>
        <source>空のときは深さの範囲で育つ曲線，文書を選ぶと今の深さでその文書の生成元へ変形します</source>
        <translation>Empty: the curve grows through the depth range; a document: the curve turns into its generator at the current depth</translation>
    </message>
    <message>
        <source>変形先:</source>
        <translation>Morph into:</translation>
    </message>
    <message>
        <source>変形先の文書</source>
        <translation>Document to morph into</translation>
    </message>
</context>
<context>
    <name>kelvoran::ExportPlan</name>
    <message>
        <source>書き出すファイルの名前を入れてください</source>
        <translation>Enter the name of the file to export</translation>
    </message>
    <message>
        <source>画像が大きすぎます（縦横それぞれ 30000 ピクセルまで）</source>
        <translation>The image is too large (at most 30000 pixels each way)</translation>
    </message>
    <message>
        <source>アニメーションには深さの範囲を選んでください（始めの深さ &lt; 終わりの深さ）</source>
        <translation>An animation needs a range of depths (first depth &lt; last depth)</translation>
    </message>
    <message>
        <source>深さの範囲は始めの深さから終わりの深さまでです</source>
        <translation>A range of depths runs from the first depth to the last</translation>
    </message>
    <message>
        <source>深さごとのファイル名には深さの欄（%d や %02d）を一つだけ入れてください（% そのものは %% と書きます）</source>
        <translation>A name for one file per depth needs exactly one depth field (%d or %02d; write %% for a percent sign)</translation>
    </message>
    <message>
        <source>この設定では書き出せません</source>
        <translation>These choices cannot be exported</translation>
    </message>
    <message>
        <source>変形のアニメーションは今の深さで作ります</source>
        <translation>A morph is animated at the current depth</translation>
    </message>
</context>
<context>
    <name>kelvoran::GalleryDialog</name>
    <message>
        <source>次元 ―</source>
        <translation>Dimension ―</translation>
    </message>
    <message>
        <source>次元 %1</source>
        <translation>Dimension %1</translation>
    </message>
    <message>
        <source>作例を開く</source>
        <translation>Open Example</translation>
    </message>
</context>
<context>
    <name>kelvoran::HelpWindow</name>
    <message>
        <source>点を移動</source>
        <translation>Move a point</translation>
    </message>
    <message>
        <source>ドラッグ</source>
        <translation>Drag</translation>
    </message>
    <message>
        <source>点を格子点に移す</source>
        <translation>Put a point on a lattice point</translation>
    </message>
    <message>
        <source>Shift+ドラッグ</source>
        <translation>Shift+drag</translation>
    </message>
    <message>
        <source>線分を分割</source>
        <translation>Split a segment</translation>
    </message>
    <message>
        <source>線分の左クリック</source>
        <translation>Left click on a segment</translation>
    </message>
    <message>
        <source>置き換えの向きを変える</source>
        <translation>Change how a segment is replaced</translation>
    </message>
    <message>
        <source>線分の右クリック</source>
        <translation>Right click on a segment</translation>
    </message>
    <message>
        <source>点を削除</source>
        <translation>Delete a point</translation>
    </message>
    <message>
        <source>点の右クリック，または点の上で Delete</source>
        <translation>Right click on a point, or Delete over it</translation>
    </message>
    <message>
        <source>座標を数式で入力</source>
        <translation>Type coordinates as expressions</translation>
    </message>
    <message>
        <source>点のダブルクリック</source>
        <translation>Double click on a point</translation>
    </message>
    <message>
        <source>ドラッグを取り消す</source>
        <translation>Cancel a drag</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>拡大（√2倍）</source>
        <translation>Zoom in (×√2)</translation>
    </message>
    <message>
        <source>左クリック，ホイールを奥へ，+</source>
        <translation>Left click, wheel forward, +</translation>
    </message>
    <message>
        <source>縮小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>右クリック，ホイールを手前へ，−</source>
        <translation>Right click, wheel back, −</translation>
    </message>
    <message>
        <source>中央へ移動</source>
        <translation>Move to the centre</translation>
    </message>
    <message>
        <source>Shift+クリック，中ボタン</source>
        <translation>Shift+click, middle button</translation>
    </message>
    <message>
        <source>表示を動かす</source>
        <translation>Pan the view</translation>
    </message>
    <message>
        <source>ドラッグ，矢印キー</source>
        <translation>Drag, arrow keys</translation>
    </message>
    <message>
        <source>最初の表示に戻す</source>
        <translation>Back to the first view</translation>
    </message>
    <message>
        <source>表示 → 全体を表示</source>
        <translation>View → Show All</translation>
    </message>
    <message>
        <source>開く／記録／名前を付けて記録</source>
        <translation>Open / Save / Save As</translation>
    </message>
    <message>
        <source>Ctrl+O／Ctrl+S／Ctrl+Shift+S</source>
        <translation>Ctrl+O / Ctrl+S / Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>画像のコピー</source>
        <translation>Copy the picture</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>元に戻す／やり直し</source>
        <translation>Undo / Redo</translation>
    </message>
    <message>
        <source>Ctrl+Z／Ctrl+Shift+Z，Ctrl+Y</source>
        <translation>Ctrl+Z / Ctrl+Shift+Z, Ctrl+Y</translation>
    </message>
    <message>
        <source>メニューバーを表示／隠す</source>
        <translation>Show / hide the menu bar</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>この使い方</source>
        <translation>This help</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Kelvoran の使い方</source>
        <translation>Using Kelvoran</translation>
    </message>
    <message>
        <source>生成元の編集</source>
        <translation>Editing the generator</translation>
    </message>
    <message>
        <source>曲線の表示</source>
        <translation>Viewing the curve</translation>
    </message>
    <message>
        <source>キー</source>
        <translation>Keys</translation>
    </message>
</context>
<context>
    <name>kelvoran::KelvoranApplication</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>不明なエラー</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>kelvoran::RealDialogs</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>kelvoran::TMainform</name>
    <message>
        <source>相似次元：置き換える線分の長さと弦の長さの比 r について Σ r^D = 1 を解いた D
（直線の線分があるときは 1 以上）．コピーどうしが重ならないときに限り，ハウスドルフ次元に等しくなります．</source>
        <translation>Similarity dimension: the D that solves Σ r^D = 1, r being the ratios of the replaced segments’ lengths to the chord’s
(1 or more when some segment stays straight). It equals the Hausdorff dimension only when the copies do not overlap.</translation>
    </message>
    <message>
        <source>次元を表示</source>
        <translation>Show dimension</translation>
    </message>
    <message>
        <source>次元 %1</source>
        <translation>Dimension %1</translation>
    </message>
    <message>
        <source>次元 —</source>
        <translation>Dimension —</translation>
    </message>
    <message>
        <source>弦の長さがないため，次元は求まりません．</source>
        <translation>The chord has no length, so there is no dimension.</translation>
    </message>
    <message>
        <source>置き換える線分に弦より短くないものがあり，縮小しないため，次元は有限になりません．</source>
        <translation>A replaced segment is not shorter than the chord; the copies do not shrink, so the dimension is not finite.</translation>
    </message>
    <message>
        <source>Shiftを押しながらドラッグすると，点が格子点に移ります</source>
        <translation>Drag with Shift held to put the point on a lattice point</translation>
    </message>
    <message>
        <source>既定 (1/8)</source>
        <translation>Default (1/8)</translation>
    </message>
    <message>
        <source>正方格子 1/%1</source>
        <translation>Square lattice 1/%1</translation>
    </message>
    <message>
        <source>三角格子 1/%1</source>
        <translation>Triangular lattice 1/%1</translation>
    </message>
    <message>
        <source>Shift+ドラッグの格子</source>
        <translation>Shift+drag lattice</translation>
    </message>
    <message>
        <source>始点と終点が重なるため，その座標にはできません</source>
        <translation>The first and last points would coincide: the point cannot go there</translation>
    </message>
    <message>
        <source>座標の入力</source>
        <translation>Enter coordinates</translation>
    </message>
    <message>
        <source>点のドラッグ：移動，点の右クリック：削除，線分の左クリック：分割，線分の右クリック：属性変更</source>
        <translation>Drag a point: move, right click a point: delete, left click a segment: split, right click a segment: change attributes</translation>
    </message>
    <message>
        <source>左クリック：拡大，右クリック：縮小，Shift+クリック：中央へ移動</source>
        <translation>Left click: zoom in, right click: zoom out, Shift+click: move to the centre</translation>
    </message>
    <message>
        <source>%1重に繰り返し</source>
        <translation>Repeated %1 times</translation>
    </message>
    <message>
        <source>終了しますよ</source>
        <translation>Quit now?</translation>
    </message>
    <message>
        <source>開く…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>記録したデータを読み出します</source>
        <translation>Opens saved data</translation>
    </message>
    <message>
        <source>作例を開く</source>
        <translation>Open Example</translation>
    </message>
    <message>
        <source>作例の図形を開きます</source>
        <translation>Opens one of the example curves</translation>
    </message>
    <message>
        <source>記録</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>データを今の名前で記録します（名前がなければ尋ねます）</source>
        <translation>Saves the data under its current name (asks for one if there is none)</translation>
    </message>
    <message>
        <source>名前を付けて記録…</source>
        <translation>Save &amp;As…</translation>
    </message>
    <message>
        <source>名前を選んでデータを記録します</source>
        <translation>Saves the data under a name you choose</translation>
    </message>
    <message>
        <source>書き出し…</source>
        <translation>&amp;Export…</translation>
    </message>
    <message>
        <source>画像をファイルに書き出します</source>
        <translation>Writes the picture to a file</translation>
    </message>
    <message>
        <source>画像のコピー</source>
        <translation>Copy Picture</translation>
    </message>
    <message>
        <source>曲線の画像をクリップボードへコピーします</source>
        <translation>Copies the picture of the curve to the clipboard</translation>
    </message>
    <message>
        <source>初期化</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>生成元を最初の線分に戻します</source>
        <translation>Puts the generator back to the first straight segment</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Kelvoranを終了します</source>
        <translation>Quits Kelvoran</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>生成元の最後の変更を取り消します</source>
        <translation>Takes back the last change to the generator</translation>
    </message>
    <message>
        <source>やり直し</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>取り消した変更をもう一度行います</source>
        <translation>Makes the undone change again</translation>
    </message>
    <message>
        <source>座標の入力…</source>
        <translation>Enter Coordinates…</translation>
    </message>
    <message>
        <source>マウスの下の点の座標を数式で入力します</source>
        <translation>Type the coordinates of the point under the mouse as expressions</translation>
    </message>
    <message>
        <source>点の削除</source>
        <translation>Delete Point</translation>
    </message>
    <message>
        <source>マウスの下の中間の点を削除します</source>
        <translation>Deletes the inner point under the mouse</translation>
    </message>
    <message>
        <source>ドラッグの取り消し</source>
        <translation>Cancel Drag</translation>
    </message>
    <message>
        <source>ドラッグ中の点を元の位置に戻します</source>
        <translation>Puts the dragged point back where it was</translation>
    </message>
    <message>
        <source>深さ %1</source>
        <translation>Depth %1</translation>
    </message>
    <message>
        <source>編集モード</source>
        <translation>Edit Mode</translation>
    </message>
    <message>
        <source>生成元の編集に戻ります</source>
        <translation>Goes back to editing the generator</translation>
    </message>
    <message>
        <source>拡大</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>中央を中心に√2倍に拡大します</source>
        <translation>Zooms in by √2 about the centre</translation>
    </message>
    <message>
        <source>縮小</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>中央を中心に√2分の1に縮小します</source>
        <translation>Zooms out by √2 about the centre</translation>
    </message>
    <message>
        <source>全体を表示</source>
        <translation>Show All</translation>
    </message>
    <message>
        <source>拡大と移動を最初の表示に戻します</source>
        <translation>Undoes zooming and panning: back to the first view</translation>
    </message>
    <message>
        <source>自動ｻｲｽﾞ調整</source>
        <translation>Auto Fit</translation>
    </message>
    <message>
        <source>曲線全体を画像に合わせて描きます</source>
        <translation>Fits the whole curve into the picture</translation>
    </message>
    <message>
        <source>細部を展開</source>
        <translation>Expand Detail</translation>
    </message>
    <message>
        <source>前の深さを薄く</source>
        <translation>Faint Previous Depth</translation>
    </message>
    <message>
        <source>深さを順に表示</source>
        <translation>Play Depths</translation>
    </message>
    <message>
        <source>状態バーの右に生成元の相似次元を表示します</source>
        <translation>Shows the similarity dimension of the generator at the right of the status bar</translation>
    </message>
    <message>
        <source>メニューバーを表示</source>
        <translation>Show Menu Bar</translation>
    </message>
    <message>
        <source>メニューバーを表示するか隠します</source>
        <translation>Shows or hides the menu bar</translation>
    </message>
    <message>
        <source>内向き</source>
        <translation>Inward</translation>
    </message>
    <message>
        <source>閉じた図形を塗りません</source>
        <translation>Does not fill closed figures</translation>
    </message>
    <message>
        <source>重なりが奇数回の部分だけを塗ります（二重に囲まれた所は抜けます）</source>
        <translation>Fills only the parts enclosed an odd number of times (twice-enclosed parts stay empty)</translation>
    </message>
    <message>
        <source>囲まれた部分をすべて塗ります（回る向きが打ち消し合う所は抜けます）</source>
        <translation>Fills every enclosed part (except where opposite windings cancel out)</translation>
    </message>
    <message>
        <source>塗りの色…</source>
        <translation>Fill Colour…</translation>
    </message>
    <message>
        <source>塗りつぶしの色を選びます</source>
        <translation>Chooses the fill colour</translation>
    </message>
    <message>
        <source>線の色…</source>
        <translation>Line Colour…</translation>
    </message>
    <message>
        <source>線の色（始点の色）を選びます</source>
        <translation>Chooses the line colour (the colour at the start)</translation>
    </message>
    <message>
        <source>線を一色で描きます</source>
        <translation>Draws the line in one colour</translation>
    </message>
    <message>
        <source>背景の色…</source>
        <translation>Background Colour…</translation>
    </message>
    <message>
        <source>背景の色を選びます</source>
        <translation>Chooses the background colour</translation>
    </message>
    <message>
        <source>線の太さを選びます</source>
        <translation>Chooses the line width</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>How to Use</translation>
    </message>
    <message>
        <source>マウスとキーの使い方を表示します</source>
        <translation>Shows what the mouse and the keys do</translation>
    </message>
    <message>
        <source>Kelvoran について</source>
        <translation>About Kelvoran</translation>
    </message>
    <message>
        <source>版，Qtの版，使用許諾を表示します</source>
        <translation>Shows the version, the Qt version and the licence</translation>
    </message>
    <message>
        <source>表示している範囲を画素の細かさまで展開します</source>
        <translation>Expands the shown part down to the size of a pixel</translation>
    </message>
    <message>
        <source>この図形は段数どおりに描きます</source>
        <translation>This figure is drawn at the chosen depth</translation>
    </message>
    <message>
        <source>描く量の上限のため粗く描きます</source>
        <translation>Drawn coarser to stay within the drawing limit</translation>
    </message>
    <message>
        <source>線分は%1本までです</source>
        <translation>At most %1 segments</translation>
    </message>
    <message>
        <source>属性変更</source>
        <translation>Change Attributes</translation>
    </message>
    <message>
        <source>線分</source>
        <translation>Segment</translation>
    </message>
    <message>
        <source>往復</source>
        <translation>Out and back</translation>
    </message>
    <message>
        <source>三角形</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>四角形</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>五角形</source>
        <translation>Pentagon</translation>
    </message>
    <message>
        <source>六角形</source>
        <translation>Hexagon</translation>
    </message>
    <message>
        <source>七角形</source>
        <translation>Heptagon</translation>
    </message>
    <message>
        <source>八角形</source>
        <translation>Octagon</translation>
    </message>
    <message>
        <source>九角形</source>
        <translation>Nonagon</translation>
    </message>
    <message>
        <source>十角形</source>
        <translation>Decagon</translation>
    </message>
    <message>
        <source>十一角形</source>
        <translation>Hendecagon</translation>
    </message>
    <message>
        <source>十二角形</source>
        <translation>Dodecagon</translation>
    </message>
    <message>
        <source>初期図形：生成元で置き換える辺（線分，往復，正多角形）</source>
        <translation>Initial figure: the edges the generator replaces (a segment, out and back, a regular polygon)</translation>
    </message>
    <message>
        <source>初期図形</source>
        <translation>Initial Figure</translation>
    </message>
    <message>
        <source>多角形を線分の左側（内向き）に置く</source>
        <translation>Put the polygon on the left of the segment (inward)</translation>
    </message>
    <message>
        <source>閉じた図形の塗りつぶし：なし／偶奇／非ゼロ</source>
        <translation>Filling closed figures: none / even-odd / non-zero</translation>
    </message>
    <message>
        <source>塗らない</source>
        <translation>No Fill</translation>
    </message>
    <message>
        <source>偶奇で塗る</source>
        <translation>Even-Odd Fill</translation>
    </message>
    <message>
        <source>非ゼロで塗る</source>
        <translation>Non-Zero Fill</translation>
    </message>
    <message>
        <source>塗りつぶしの色</source>
        <translation>Fill colour</translation>
    </message>
    <message>
        <source>深さを順に表示（もう一度押すと止まる）</source>
        <translation>Play the depths in turn (press again to stop)</translation>
    </message>
    <message>
        <source>一つ前の深さを薄く重ねて描く</source>
        <translation>Draw the previous depth faintly underneath</translation>
    </message>
    <message>
        <source>深さの表示を止める</source>
        <translation>Stop playing the depths</translation>
    </message>
    <message>
        <source>このファイルは保存できません</source>
        <translation>This file cannot be saved</translation>
    </message>
    <message>
        <source>未記録データを消去します</source>
        <translation>Unsaved data will be discarded</translation>
    </message>
    <message>
        <source>このファイルは開けません</source>
        <translation>This file cannot be opened</translation>
    </message>
    <message>
        <source>ファイルを開く</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>最初の表示に対する倍率</source>
        <translation>Magnification relative to the first view</translation>
    </message>
    <message>
        <source>倍率 %1</source>
        <translation>Zoom %1</translation>
    </message>
    <message>
        <source>終点の色…</source>
        <translation>End Colour…</translation>
    </message>
    <message>
        <source>線の色を始点から終点へ曲線の長さに沿って変えます</source>
        <translation>Changes the line colour from start to end along the curve</translation>
    </message>
    <message>
        <source>色の変化なし</source>
        <translation>No Gradient</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>最近使ったファイル</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>格子</source>
        <translation>Lattice</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>深さ</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>図形(&amp;G)</source>
        <translation>&amp;Figure</translation>
    </message>
    <message>
        <source>塗りつぶし</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>線の太さ</source>
        <translation>Line Width</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Kelvoran %1
自己相似な曲線を，線分の置き換えの繰り返しで描きます．

Qt %2 を使っています（実行中は %3）．
使用許諾：Kelvoran の配布条件はまだ定められていません．Qt は GNU LGPL 3 の下で使っています．</source>
        <translation>Kelvoran %1
Draws self-similar curves by replacing segments again and again.

Built with Qt %2 (running on %3).
Licence: the terms for distributing Kelvoran are not settled yet. Qt is used under the GNU LGPL 3.</translation>
    </message>
    <message>
        <source>点の移動</source>
        <translation>Move Point</translation>
    </message>
    <message>
        <source>［自動ｻｲｽﾞ調整］がチェックされているときはズームできません.</source>
        <translation>Zooming is not possible while [Auto Fit] is checked.</translation>
    </message>
    <message>
        <source>メモリが足りないため，曲線を描けません.</source>
        <translation>Not enough memory to draw the curve.</translation>
    </message>
    <message>
        <source>画像をクリップボードにコピーしました</source>
        <translation>Copied the picture to the clipboard</translation>
    </message>
    <message>
        <source>コードをコピー</source>
        <translation>Copy Code</translation>
    </message>
    <message>
        <source>生成元と図形の設定と色を一行のコードにしてクリップボードへコピーします</source>
        <translation>Copies the generator, its figure settings and colours to the clipboard as a one-line code</translation>
    </message>
    <message>
        <source>コードから作る…</source>
        <translation>New from Code…</translation>
    </message>
    <message>
        <source>クリップボードのコードから図形を作ります</source>
        <translation>Makes the figure from the code on the clipboard</translation>
    </message>
    <message>
        <source>「kvr1:」で始まるコードではありません</source>
        <translation>Not a code: it does not begin with “kvr1:”</translation>
    </message>
    <message>
        <source>コードに使えない文字です</source>
        <translation>A character that a code cannot hold</translation>
    </message>
    <message>
        <source>数の書き方が正しくありません</source>
        <translation>A number is not written correctly</translation>
    </message>
    <message>
        <source>数が有限の値になりません</source>
        <translation>A number is not finite</translation>
    </message>
    <message>
        <source>点の数が正しくありません（2 個から 21 個まで）</source>
        <translation>Wrong number of points (2 to 21)</translation>
    </message>
    <message>
        <source>置き換えの向きの書き方が正しくありません</source>
        <translation>A replacement rule is not written correctly</translation>
    </message>
    <message>
        <source>図形の設定の書き方が正しくありません</source>
        <translation>A figure setting is not written correctly</translation>
    </message>
    <message>
        <source>検査文字が合いません（コードのどこかが変わっています）</source>
        <translation>The check characters do not match (something in the code has changed)</translation>
    </message>
    <message>
        <source>始点と終点が重なるため，生成元になりません</source>
        <translation>The first and last points coincide, so there is no generator</translation>
    </message>
    <message>
        <source>曲線のコードをクリップボードにコピーしました</source>
        <translation>Copied the curve’s code to the clipboard</translation>
    </message>
    <message>
        <source>このコードからは図形を作れません</source>
        <translation>No figure can be made from this code</translation>
    </message>
    <message>
        <source>%1文字目：%2</source>
        <translation>Character %1: %2</translation>
    </message>
    <message>
        <source>コードから作る</source>
        <translation>New from Code</translation>
    </message>
    <message>
        <source>書き出しています…</source>
        <translation>Exporting…</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>書き出し</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>書き出しを中止しました</source>
        <translation>Export stopped</translation>
    </message>
    <message>
        <source>書き出しました</source>
        <translation>Exported</translation>
    </message>
    <message>
        <source>書き出せませんでした</source>
        <translation>The file could not be exported</translation>
    </message>
    <message>
        <source>なめらかに再生</source>
        <translation>Play Smoothly</translation>
    </message>
    <message>
        <source>▶で深さから次の深さへ曲線が育つ様子をなめらかに表示します</source>
        <translation>▶ shows the curve growing smoothly from each depth into the next</translation>
    </message>
    <message>
        <source>角を丸める：角の前後の短い方の辺のこの割合の所から曲線でつなぎます（0 で角のまま）</source>
        <translation>Round corners: a curve joins the segments from this fraction of the shorter one on either side of each corner (0 keeps the corners sharp)</translation>
    </message>
    <message>
        <source>角を丸める</source>
        <translation>Round Corners</translation>
    </message>
    <message>
        <source>丸めない</source>
        <translation>Sharp Corners</translation>
    </message>
    <message>
        <source>角を丸めません</source>
        <translation>Keeps the corners sharp</translation>
    </message>
    <message>
        <source>角を，前後の短い方の辺の %1 倍の所から丸めます</source>
        <translation>Rounds each corner from %1 of the shorter neighbouring segment</translation>
    </message>
    <message>
        <source>角を曲線で丸めます（前後の短い方の辺に対する割合）</source>
        <translation>Rounds the corners with curves (a fraction of the shorter neighbouring segment)</translation>
    </message>
</context>
</TS>
