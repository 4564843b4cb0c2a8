// Start-up wiring of the vector dashboard library to the program's live values.
#ifndef ORV_MAINFRAME_GAUGIX_CALLBACKS_H
#define ORV_MAINFRAME_GAUGIX_CALLBACKS_H

// GUI thread, once: the library's three value callbacks and the fleet database's error sink.
void RegisterGaugixCallbacks();

#endif
