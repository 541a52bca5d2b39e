// What divides a live run's recorded data between the loggers of a live
// session. The session lends one to each run it records into and takes it
// back before it ends; the run neither owns, stores nor copies it.
#pragma once

class CVekfile;

class CLoggerSplitter
{
public:
    virtual ~CLoggerSplitter() = default;
    // Divides the run's data again, after its set-up changed.
    virtual void Resplit(CVekfile& run) = 0;
};
