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
</context>
</TS>
