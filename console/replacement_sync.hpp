// The sync that puts a replacement's bytes on the disk before it takes its target's place, shared
// by the files that wait for it at the same time: a sync apiece costs a flush of the disk apiece,
// and a run over a site of small pages would spend most of its time waiting for them.
#pragma once

#include <sys/types.h>

namespace console {

// Call with the folder of a file that SyncForReplacement is to sync, before that file is made,
// and once more with the same device once it is synced or given up: a file system's syncs are
// shared while some file of it is so watched.
void WatchWriteErrors(int folder, dev_t device);
void StopWatching(dev_t device);

// Waits until what was written to fd, a file on the file system device, is on the disk; 0, or
// the error. A file alone is synced by itself (fsync); files that wait at once on the same file
// system share one sync of it (syncfs), which the kernel makes as durable for each as its own
// fsync, and which tells of any write error on that file system since the first of them was made
// (so each then fails and keeps its target as it was; that file system's files are synced one by
// one after it). The sharing is left out while the system has much else to write (a sync of the
// whole file system would wait for it), and on kernels whose syncfs tells of no write errors
// (before 5.8).
int SyncForReplacement(int fd, dev_t device);

}  // namespace console
