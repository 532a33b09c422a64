# The pictures tools/artgen draws, under the names the editor reads them by.
# The knob filmstrips are embedded as their frames, a PNG per frame back to back (STEM.frames),
# so the editor decodes only the frames it draws; the whole strips are drawn beside them for the
# preview and for the tests that compare the two.
set(MURLO_ARTWORK_STRIPS main_knob big_knob small_knob mini_knob tiny_knob)
set(MURLO_ARTWORK_PICTURES
    background.png
    main_knob.png big_knob.png small_knob.png mini_knob.png tiny_knob.png
    knob_1.png knob_2.png knob_3.png knob_4.png knob_5.png knob_6.png knob_7.png
    lock.png unlock.png lock_on_2x.png
    bell_off_2x.png bell_on_2x.png
    bypass_off_2x.png bypass_on_2x.png
    delete_off_2x.png delete_on_2x.png
    more_off_2x.png more_on_2x.png
    next_off_2x.png next_on_2x.png
    prev_off_2x.png prev_on_2x.png
    random_off_2x.png random_on_2x.png
    save_off_2x.png save_on_2x.png
    reload_off.png reload_on.png
    bypass_off.png bypass_on.png
    button_off.png button_on.png
    soft_clip_off.png soft_clip_on.png
    sync_off.png sync_on.png
    switch_off.png switch_on.png
    info_off.png info_on.png
    DriveLed.png
    sticker.png)

set(MURLO_ARTWORK_EMBEDDED ${MURLO_ARTWORK_PICTURES})
foreach(strip IN LISTS MURLO_ARTWORK_STRIPS)
    list(REMOVE_ITEM MURLO_ARTWORK_EMBEDDED ${strip}.png)
    list(APPEND MURLO_ARTWORK_PICTURES ${strip}.frames)
    list(APPEND MURLO_ARTWORK_EMBEDDED ${strip}.frames)
endforeach()
