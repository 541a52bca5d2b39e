#pragma once
// Whether a correction had expired for a run: false for an expiry date of
// 0 or one that is not valid; otherwise the run's start (the current time
// when the start is 0 or not valid) is at or after the expiry date, times
// within half a second of each other counting as the same time.

class COleDateTime;

bool IsCorrectionExpired(const COleDateTime& expiryDate, const COleDateTime& runStart);
