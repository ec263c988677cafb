// The icon kind of a message box. Lives at the bottom so the real box and the shared state agree.
#pragma once

enum class TMsgKind { Warning, Error, Information };
