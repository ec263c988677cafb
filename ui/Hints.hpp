// The tooltips of every window: what each button does, naming the file it writes where there is
// one, the code and colour of each swatch, and the code and character under the pointer on the
// character map.
#pragma once

class TfrmMain;
class TfrmFav;
class TfrmCfg;
class TfrmModSelect;
class TfrmAbout;

void SetUpHints(TfrmMain& window);
void SetUpHints(TfrmFav& window);
void SetUpHints(TfrmCfg& window);
void SetUpHints(TfrmModSelect& window);
void SetUpHints(TfrmAbout& window);
