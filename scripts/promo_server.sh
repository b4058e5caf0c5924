#!/usr/bin/env bash
# Serves the demo promotion area (assets/promo_demo and the icons assetgen
# makes under PromoDemo/) over HTTPS on 127.0.0.1, with a certificate
# authority made at start in build/promo/ca.pem. Run the game against it:
#   scripts/play.sh --promo-host https://127.0.0.1:8443 --ca-file build/promo/ca.pem
# Extra arguments go to the server, e.g. --fault /PromoDemo/icons=stall.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PRESET:-release}"
port="${PORT:-8443}"
scripts/deps.sh
[ -f "build/$preset/build.ninja" ] || cmake --preset "$preset"
cmake --build --preset "$preset" --target promoserver assets
content=build/promo/content
rm -rf "$content"
mkdir -p "$content"
cp -r assets/promo_demo/. "$content/"
cp -r "build/$preset/assets/PromoDemo" "$content/PromoDemo"
exec "build/$preset/tools/promoserver/promoserver" --content "$content" --certs build/promo \
  --port "$port" "$@"
