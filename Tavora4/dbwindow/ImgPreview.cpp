#include "dbwindow/ImgPreview.h"

void CImgPreview::SetImage(uint32_t file, bool) {
    m_file = file;
}
