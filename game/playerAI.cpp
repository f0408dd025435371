// The automatic player is not built yet.
#include "playerType.h"

int playerType::aiMove(int) { return 0; }
