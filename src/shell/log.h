// log.h -- the event log: one flushed line per message in __LOG.txt.
#pragma once

#include <stdio.h>   // Required for: FILE

// Levels: 1 errors and rejected arguments (written), 2 game trace, 16 synthesizer trace.
enum { LV_ERROR = 1, LV_TRACE = 2, LV_SYNTH = 16 };

void open_log();                                  // delete and recreate __LOG.txt
void log_message(int level, const char *format, ...);  // %d %D %f %F %s %S %% only
void close_log();                                 // close the file if open
void shutdown();                                  // process-exit handler: close_log, CloseWindow
