#include "cfgutil/locked_users_editor.h"

// Stand-in until the editor lands: the File menu comes straight back.
void RunLockedUsersEditor() {}
