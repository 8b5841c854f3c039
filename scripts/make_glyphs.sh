#!/usr/bin/env bash
# Draws the button glyphs, the application icon and the animation window's
# placeholder picture with ImageMagick. The PNG files are committed; run this
# only to redraw them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
glyphs=$root/resources/glyphs
images=$root/resources/images
mkdir -p "$glyphs" "$images"

green='#2e9b2e'
red='#d22b2b'
outline='#1d5e1d'

arrow() {  # name, polygon points on a 16 x 16 canvas
    convert -size 16x16 xc:none -fill "$green" -stroke "$outline" -strokewidth 1 \
        -draw "polygon $2" -strip "PNG32:$glyphs/$1.png"
}
arrow arrow_down  "5,1 10,1 10,8 14,8 7.5,15 1,8 5,8"
arrow arrow_up    "5,14 10,14 10,7 14,7 7.5,0 1,7 5,7"
arrow arrow_left  "14,5 14,10 7,10 7,14 0,7.5 7,1 7,5"
arrow arrow_right "1,5 1,10 8,10 8,14 15,7.5 8,1 8,5"

convert -size 16x16 xc:none -fill "$red" -stroke '#7a1616' -strokewidth 1 \
    -draw "rectangle 1,6 14,9" -strip "PNG32:$glyphs/minus.png"
convert -size 16x16 xc:none -fill "$green" -stroke "$outline" -strokewidth 1 \
    -draw "polygon 6,1 9,1 9,6 14,6 14,9 9,9 9,14 6,14 6,9 1,9 1,6 6,6" \
    -strip "PNG32:$glyphs/plus.png"

# Application and tray icon: a round face on a transparent ground.
convert -size 64x64 xc:none \
    -fill '#f2b632' -stroke '#8a5a00' -strokewidth 3 -draw "circle 32,32 32,4" \
    -fill '#3a2a00' -stroke none -draw "circle 23,26 23,31" -draw "circle 41,26 41,31" \
    -fill none -stroke '#3a2a00' -strokewidth 3 -draw "arc 18,28 46,48 20,160" \
    -strip "PNG32:$images/morvallin.png"

# Placeholder of the animation window's image before the first pack loads.
convert -size 105x105 xc:'#f0f0f0' -fill '#c8c8c8' -stroke '#909090' -strokewidth 2 \
    -draw "roundrectangle 6,6 98,98 10,10" \
    -fill '#909090' -stroke none -draw "circle 52,44 52,30" -draw "rectangle 34,64 70,84" \
    -strip "PNG24:$images/placeholder.png"
