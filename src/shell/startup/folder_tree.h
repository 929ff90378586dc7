#pragma once
// The folders the program writes into, below the working folder, made at every
// start and restart; and what older releases left there, removed.

// Creates the missing folders and removes the leftovers. Raises
// std::filesystem::filesystem_error naming the operation ("exists", "status",
// "create_directory", "remove") and the path, and the user errors 5 and 6 of
// the folder helpers. Writes nothing to the log itself.
void gf_createFolderTree();
