#!/usr/bin/env bash
# Gathers the window's texts (tr(), QCoreApplication::translate, QT_TRANSLATE_NOOP and the .ui
# forms) into the English catalogue ui/translations/kelvoran_en.ts. Translations already there
# are kept; a text that is new comes in unfinished (the program shows it in Japanese until it is
# translated, with Qt Linguist or by hand), and one that is gone is marked vanished.
#
#   scripts/update-translations.sh            update the catalogue
#   scripts/update-translations.sh --check    exit 1 when some text is not translated yet
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || true)
for candidate in /usr/lib/qt6/bin/lupdate /usr/lib/qt6/libexec/lupdate; do
    if [ -z "$lupdate" ] && [ -x "$candidate" ]; then
        lupdate=$candidate
    fi
done
if [ -z "$lupdate" ]; then
    echo "update-translations.sh: lupdate not found (Debian: qt6-l10n-tools)" >&2
    exit 2
fi
catalogue=ui/translations/kelvoran_en.ts
"$lupdate" -silent -locations none -source-language ja -target-language en \
    -extensions cpp,h,ui ui app -ts "$catalogue"
if [ "${1:-}" = "--check" ]; then
    unfinished=$(grep -c 'type="unfinished"' "$catalogue" || true)
    if [ "$unfinished" -gt 0 ]; then
        echo "update-translations.sh: $unfinished texts are not translated yet" >&2
        exit 1
    fi
fi
