// The string ids of the reset screens' own captions, group titles and
// notes (their English words are in langpack/en/strings.tsv).
#pragma once

#include "platform/afx/types.h"

// The interval row and the buttons.
inline constexpr UINT IDS_RESET_SAMPLE_INTERVAL = 47100;
inline constexpr UINT IDS_RESET_OK = 47101;
inline constexpr UINT IDS_RESET_CANCEL = 47102;
inline constexpr UINT IDS_RESET_HELP = 47103;
// The logging modes, under their group's title.
inline constexpr UINT IDS_RESET_LOGGING_MODE = 1873;
inline constexpr UINT IDS_RESET_MODE0 = 47105;
inline constexpr UINT IDS_RESET_MODE1 = 47106;
inline constexpr UINT IDS_RESET_MODE2 = 47107;
inline constexpr UINT IDS_RESET_MODE3 = 47108;
// The start and stop groups: their titles and choices.
inline constexpr UINT IDS_RESET_START_GROUP = 47119;
inline constexpr UINT IDS_RESET_STOP_GROUP = 47120;
inline constexpr UINT IDS_RESET_START_NOW = 47109;
inline constexpr UINT IDS_RESET_MANUALLY = 47110;
inline constexpr UINT IDS_RESET_AT = 47111;
inline constexpr UINT IDS_RESET_RISES_ABOVE = 47112;
inline constexpr UINT IDS_RESET_FALLS_BELOW = 47113;
inline constexpr UINT IDS_RESET_AFTER_DELAY = 47114;
inline constexpr UINT IDS_RESET_COMBINED = 47115;
inline constexpr UINT IDS_RESET_EXTERNAL = 47116;
inline constexpr UINT IDS_RESET_AFTER_RUN_TIME = 47117;
inline constexpr UINT IDS_RESET_SET_UP = 47118;
inline constexpr UINT IDS_RESET_STOP_AT_START = 47121;
// "Probe %1": a probe of the lists beside the levels.
inline constexpr UINT IDS_RESET_PROBE = 47122;
// The logger's first trigger option.
inline constexpr UINT IDS_RESET_SINGLE_EVENT = 47123;
inline constexpr UINT IDS_RESET_SEVERAL_EVENTS = 2853;
// The units of the recording time under and from one hour.
inline constexpr UINT IDS_RESET_MINUTES_SECONDS = 47124;
inline constexpr UINT IDS_RESET_HOURS_MINUTES = 47125;
// The screens that edit a run's events.
inline constexpr UINT IDS_RESET_BASIC_SETTINGS = 47130;
inline constexpr UINT IDS_RESET_ADD_EVENT = 47131;
inline constexpr UINT IDS_RESET_REMOVE_EVENT = 47132;
inline constexpr UINT IDS_RESET_EVENTS_GROUP = 47133;
inline constexpr UINT IDS_RESET_ONE_EVENT = 47139;
// The notes of the Quorlin screen.
inline constexpr UINT IDS_RESET_MULTI_RUN_NOTE = 47134;
inline constexpr UINT IDS_RESET_EVENTS_DURATION_NOTE = 47135;
inline constexpr UINT IDS_RESET_SHARED_PROBES_NOTE = 47136;
inline constexpr UINT IDS_RESET_EVENT_MODE_NOTE = 47137;
// "Logging time: %1", the time recorded so far.
inline constexpr UINT IDS_RESET_LOGGING_TIME = 47138;
// The operator-mode screen's own start choices and Orbix2 check box.
inline constexpr UINT IDS_OPERATOR_START_BUTTON = 47140;
inline constexpr UINT IDS_OPERATOR_START_EXTERNAL = 47141;
inline constexpr UINT IDS_OPERATOR_SIXTEEN_CHANNELS = 47142;
// The MemvekXL's channel choice.
inline constexpr UINT IDS_RESET_XL_CHANNELS = 47143;
inline constexpr UINT IDS_RESET_XL_DIB = 47144;
inline constexpr UINT IDS_RESET_XL_DIB_SETUP = 47145;
// The Orbix2 screen's check box for the digital input board.
inline constexpr UINT IDS_RESET_ORBIX2_DIB = 47146;
