#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# At a scale factor of 2 the face stays crisp: every face pixel is a solid 2 x 2 block of its own
# colour, and the clock-mode shape cuts the window exactly to the enlarged face.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
E2E_SCREEN=2048x1536
e2e_setup

dir=$(e2e_new_program_dir)
E2E_RUN_ENV=(QT_SCALE_FACTOR=2 QT_ENABLE_HIGHDPI_SCALING=1)
e2e_start_program "$dir" "$E2E_FAKED_START"

# The default place 400,300 and the face's offset 32,24 are in device-independent pixels.
e2e_expect_eq "outer top-left, scaled" "$(e2e_outer_position "$E2E_WINDOW")" "800,600"
e2e_expect_eq "shape cut to the scaled face" "$(e2e_shape_extents "$E2E_WINDOW")" "172x244+64+48"
e2e_check "the shape is the face's at scale 2" e2e_is_clock_mode 2
e2e_check "the face is made of sharp 2x2 blocks" e2e_face_shows_clock 864 648 2
e2e_check "nothing but the face is visible" e2e_only_rect_visible 800 600 984 504 64 48 172 244
for point in 864,648 1035,891; do
    e2e_check "the face's corner $point takes the pointer" \
        e2e_pointer_reaches "${point%,*}" "${point#*,}" "$E2E_WINDOW"
done
desktop=$(e2e_window_at 20 20)
for point in 863,648 864,647 1036,891 1035,892; do
    e2e_expect_eq "the pointer at $point, beside the face, reaches the desktop" \
        "$(e2e_window_at "${point%,*}" "${point#*,}")" "$desktop"
done

e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 10
e2e_expect_eq "the position is saved unscaled" "$(e2e_setting "$dir" Left),$(e2e_setting "$dir" Top)" "400,300"

e2e_finish
