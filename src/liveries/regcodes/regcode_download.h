#pragma once
// The registration-code file of the download server, fetched afresh each time
// it is read (at the start of a livery scan for its don't-use titles, and while
// the livery index is built for its registrations).

// Downloads the file to input/temp.xml, runs read and deletes the file. A failed
// download logs the warning "reading AIG-regcodes failed?" and reads nothing.
// A file-system error while deleting the file is raised.
void gf_readDownloadedRegcodeFile(void (*read)());
