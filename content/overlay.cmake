# Copies real pictures or sounds (content/pictures/*.png, content/sounds/*.wav) over the
# generated ones of the same name: cmake -DFROM=dir -DTO=dir -DPATTERN=*.png -P overlay.cmake
file(GLOB real ${FROM}/${PATTERN})
foreach(file ${real})
  file(COPY ${file} DESTINATION ${TO})
endforeach()
