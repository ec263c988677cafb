// The message box behind ShowMessageBox: caption, text, icon kind and one OK button.
#pragma once

// Makes ShowMessageBox open a real modal message box from now on. Needs the toolkit initialised.
void InstallMessageBoxPresenter();
