// Attachments of flanims.
#pragma once

void AttachmentInitForGame();
void AttachmentDisposeForGame();
