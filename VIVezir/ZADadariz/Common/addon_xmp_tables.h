#pragma once

// One table per schema: every row names an accessor of CXmpAddon, the key of
// its namespace pair (key##Uri, key##UriPrefix), the property's local name,
// its value type and, by shape:
//   SINGLE(accessor, key, name, type, default)         one value
//   LIST(accessor, key, name, type, container, default) an rdf:Seq or rdf:Bag
//   LANG(accessor, key, name, type, container)          an rdf:Alt by xml:lang
//   FIELD(accessor, key, name, type, structure)         one field of a structure
// A default is std::nullopt or the value the defaults routine writes when the
// property cannot be read; rows stand in the order that routine treats them.

#define XMP_DC_TABLE(SINGLE, LIST, LANG, FIELD)                               \
    LIST(dcContributor, dc, "Contributor", QString, Bag, std::nullopt)        \
    SINGLE(dcCoverage, dc, "Coverage", QString, std::nullopt)                 \
    LIST(dcCreator, dc, "Creator", QString, Seq, std::nullopt)                \
    LIST(dcDate, dc, "Date", xmpDateTime, Seq, std::nullopt)                  \
    LANG(dcDescription, dc, "description", QString, Alt)                      \
    SINGLE(dcIdentifier, dc, "Identifier", QString, std::nullopt)             \
    LIST(dcLanguage, dc, "language", QString, Bag, std::nullopt)              \
    LIST(dcPublisher, dc, "publisher", QString, Bag, std::nullopt)            \
    LIST(dcRelation, dc, "relation", QString, Bag, std::nullopt)              \
    LANG(dcRights, dc, "rights", QString, Alt)                                \
    SINGLE(dcSource, dc, "Source", QString, std::nullopt)                     \
    LIST(dcSubject, dc, "subject", QString, Bag, std::nullopt)                \
    LANG(dcTitle, dc, "title", QString, Alt)                                  \
    LIST(dcType, dc, "type", QString, Bag, std::nullopt)

// XMP basic and rights; the job references have a shape of their own.
#define XMP_BASIC_TABLE(SINGLE, LIST, LANG, FIELD)                                        \
    LIST(xmpAdvisory, xmpBasic, "Advisory", QString, Bag, std::nullopt)                   \
    SINGLE(xmpBaseURL, xmpBasic, "BaseURL", QString, CXmpAddon::defaultBaseURL())         \
    SINGLE(xmpCreateDate, xmpBasic, "CreateDate", xmpDateTime, std::nullopt)              \
    SINGLE(xmpCreatorTool, xmpBasic, "CreatorTool", QString, std::nullopt)                \
    LIST(xmpIdentifier, xmpBasic, "Identifier", QString, Bag, std::nullopt)               \
    SINGLE(xmpLabel, xmpBasic, "Label", QString, std::nullopt)                            \
    SINGLE(xmpMetadataDate, xmpBasic, "MetadataDate", xmpDateTime, std::nullopt)          \
    SINGLE(xmpModifyDate, xmpBasic, "ModifyDate", xmpDateTime, std::nullopt)              \
    SINGLE(xmpNickname, xmpBasic, "Nickname", QString, std::nullopt)                      \
    SINGLE(xmpRating, xmpBasic, "Rating", int, std::nullopt)                              \
    SINGLE(xmpRightsCertificate, xmpRights, "RightsCertificate", QString, std::nullopt)   \
    SINGLE(xmpRightsMarked, xmpRights, "RightsMarked", bool, std::nullopt)                \
    LIST(xmpRightsOwner, xmpRights, "RightsOwner", QString, Bag, std::nullopt)            \
    LANG(xmpRightsUsageTerms, xmpRights, "RightsUsageTerms", QString, Alt)                \
    SINGLE(xmpRightsWebStatement, xmpRights, "RightsWebStatement", QString, std::nullopt)

#define XMP_EXIF_TABLE(SINGLE, LIST, LANG, FIELD)                                         \
    SINGLE(exifExifVersion, exif, "ExifVersion", QString, QStringLiteral("0221"))         \
    SINGLE(exifFlashpixVersion, exif, "FlashpixVersion", QString, std::nullopt)           \
    SINGLE(exifRelatedSoundFile, exif, "RelatedSoundFile", QString, std::nullopt)         \
    SINGLE(exifSpectralSensitivity, exif, "SpectralSensitivity", QString, std::nullopt)   \
    SINGLE(exifImageUniqueID, exif, "ImageUniqueID", QString, std::nullopt)               \
    SINGLE(exifColorSpace, exif, "ColorSpace", int, std::nullopt)                         \
    SINGLE(exifPixelXDimension, exif, "PixelXDimension", int, std::nullopt)               \
    SINGLE(exifPixelYDimension, exif, "PixelYDimension", int, std::nullopt)               \
    SINGLE(exifExposureProgram, exif, "ExposureProgram", int, std::nullopt)               \
    SINGLE(exifMeteringMode, exif, "MeteringMode", int, std::nullopt)                     \
    SINGLE(exifLightSource, exif, "LightSource", int, std::nullopt)                       \
    SINGLE(exifFocalPlaneResolutionUnit, exif, "FocalPlaneResolutionUnit", int, std::nullopt) \
    SINGLE(exifSensingMethod, exif, "SensingMethod", int, std::nullopt)                   \
    SINGLE(exifFileSource, exif, "FileSource", int, std::nullopt)                         \
    SINGLE(exifSceneType, exif, "SceneType", int, std::nullopt)                           \
    SINGLE(exifCustomRendered, exif, "CustomRendered", int, std::nullopt)                 \
    SINGLE(exifExposureMode, exif, "ExposureMode", int, std::nullopt)                     \
    SINGLE(exifWhiteBalance, exif, "WhiteBalance", int, std::nullopt)                     \
    SINGLE(exifFocalLengthIn35mmFilm, exif, "FocalLengthIn35mmFilm", int, std::nullopt)   \
    SINGLE(exifSceneCaptureType, exif, "SceneCaptureType", int, std::nullopt)             \
    SINGLE(exifGainControl, exif, "GainControl", int, std::nullopt)                       \
    SINGLE(exifContrast, exif, "Contrast", int, std::nullopt)                             \
    SINGLE(exifSaturation, exif, "Saturation", int, std::nullopt)                         \
    SINGLE(exifSharpness, exif, "Sharpness", int, std::nullopt)                           \
    SINGLE(exifSubjectDistanceRange, exif, "SubjectDistanceRange", int, std::nullopt)     \
    SINGLE(exifCompressedBitsPerPixel, exif, "CompressedBitsPerPixel", xmpRational, std::nullopt) \
    SINGLE(exifExposureTime, exif, "ExposureTime", xmpRational, std::nullopt)             \
    SINGLE(exifFNumber, exif, "FNumber", xmpRational, std::nullopt)                       \
    SINGLE(exifShutterSpeedValue, exif, "ShutterSpeedValue", xmpRational, std::nullopt)   \
    SINGLE(exifApertureValue, exif, "ApertureValue", xmpRational, std::nullopt)           \
    SINGLE(exifBrightnessValue, exif, "BrightnessValue", xmpRational, std::nullopt)       \
    SINGLE(exifExposureBiasValue, exif, "ExposureBiasValue", xmpRational, std::nullopt)   \
    SINGLE(exifMaxApertureValue, exif, "MaxApertureValue", xmpRational, std::nullopt)     \
    SINGLE(exifSubjectDistance, exif, "SubjectDistance", xmpRational, std::nullopt)       \
    SINGLE(exifFocalLength, exif, "FocalLength", xmpRational, std::nullopt)               \
    SINGLE(exifFocalPlaneXResolution, exif, "FocalPlaneXResolution", xmpRational, std::nullopt) \
    SINGLE(exifFocalPlaneYResolution, exif, "FocalPlaneYResolution", xmpRational, std::nullopt) \
    SINGLE(exifExposureIndex, exif, "ExposureIndex", xmpRational, std::nullopt)           \
    SINGLE(exifDigitalZoomRatio, exif, "DigitalZoomRatio", xmpRational, std::nullopt)     \
    SINGLE(exifDateTimeOriginal, exif, "DateTimeOriginal", xmpDateTime, std::nullopt)     \
    SINGLE(exifDateTimeDigitized, exif, "DateTimeDigitized", xmpDateTime, std::nullopt)   \
    LIST(exifComponentsConfiguration, exif, "ComponentsConfiguration", int, Seq, std::nullopt) \
    LIST(exifISOSpeedRatings, exif, "ISOSpeedRatings", int, Seq, std::nullopt)           \
    LIST(exifSubjectArea, exif, "SubjectArea", int, Seq, std::nullopt)                   \
    LIST(exifSubjectLocation, exif, "SubjectLocation", int, Seq, std::nullopt)           \
    LANG(exifUserComment, exif, "UserComment", QString, Alt)                             \
    FIELD(exifFlashFired, exif, "Fired", bool, "Flash")                                  \
    FIELD(exifFlashReturn, exif, "Return", int, "Flash")                                 \
    FIELD(exifFlashMode, exif, "Mode", int, "Flash")                                     \
    FIELD(exifFlashFunction, exif, "Function", bool, "Flash")                            \
    FIELD(exifFlashRedEyeMode, exif, "RedEyeMode", bool, "Flash")

#define XMP_CRS_TABLE(SINGLE, LIST, LANG, FIELD)                                          \
    SINGLE(crsVersion, crs, "Version", QString, QStringLiteral("3.6"))                    \
    SINGLE(crsExposure, crs, "Exposure", double, 0.0)                                     \
    SINGLE(crsAutoBrightness, crs, "AutoBrightness", bool, true)                          \
    SINGLE(crsAutoContrast, crs, "AutoContrast", bool, true)                              \
    SINGLE(crsAutoExposure, crs, "AutoExposure", bool, true)                              \
    SINGLE(crsAutoShadows, crs, "AutoShadows", bool, true)                                \
    SINGLE(crsBlueHue, crs, "BlueHue", int, 0)                                            \
    SINGLE(crsBlueSaturation, crs, "BlueSaturation", int, 0)                              \
    SINGLE(crsCameraProfile, crs, "CameraProfile", QString, QStringLiteral("Embedded"))   \
    SINGLE(crsChromaticAberrationB, crs, "ChromaticAberrationB", int, 0)                  \
    SINGLE(crsChromaticAberrationR, crs, "ChromaticAberrationR", int, 0)                  \
    SINGLE(crsColorNoiseReduction, crs, "ColorNoiseReduction", int, 0)                    \
    SINGLE(crsContrast, crs, "Contrast", int, 0)                                          \
    SINGLE(crsCropTop, crs, "CropTop", double, 0.0)                                       \
    SINGLE(crsCropLeft, crs, "CropLeft", double, 0.0)                                     \
    SINGLE(crsCropBottom, crs, "CropBottom", double, 1.0)                                 \
    SINGLE(crsCropRight, crs, "CropRight", double, 1.0)                                   \
    SINGLE(crsCropAngle, crs, "CropAngle", double, 0.0)                                   \
    SINGLE(crsCropWidth, crs, "CropWidth", double, 1.0)                                   \
    SINGLE(crsCropHeight, crs, "CropHeight", double, 1.0)                                 \
    SINGLE(crsCropUnits, crs, "CropUnits", int, 0)                                        \
    SINGLE(crsGreenSaturation, crs, "GreenSaturation", int, 0)                            \
    SINGLE(crsHasCrop, crs, "HasCrop", bool, false)                                       \
    SINGLE(crsHasSettings, crs, "HasSettings", bool, true)                                \
    SINGLE(crsLuminanceSmoothing, crs, "LuminanceSmoothing", int, 0)                      \
    SINGLE(crsRawFileName, crs, "RawFileName", QString, QString())                        \
    SINGLE(crsRedHue, crs, "RedHue", int, 0)                                              \
    SINGLE(crsRedSaturation, crs, "RedSaturation", int, 0)                                \
    SINGLE(crsSaturation, crs, "Saturation", int, 0)                                      \
    SINGLE(crsShadows, crs, "Shadows", int, 0)                                            \
    SINGLE(crsShadowTint, crs, "ShadowTint", int, 0)                                      \
    SINGLE(crsSharpness, crs, "Sharpness", int, 0)                                        \
    SINGLE(crsTint, crs, "Tint", int, 0)                                                  \
    SINGLE(crsToneCurveName, crs, "ToneCurveName", QString, QStringLiteral("Custom"))     \
    LIST(crsToneCurve, crs, "ToneCurve", QString, Seq, CXmpAddon::defaultToneCurve())     \
    SINGLE(crsWhiteBalance, crs, "WhiteBalance", QString, QStringLiteral("As Shot"))      \
    SINGLE(crsBrightness, crs, "Brightness", int, std::nullopt)                           \
    SINGLE(crsGreenHue, crs, "GreenHue", int, std::nullopt)                               \
    SINGLE(crsTemperature, crs, "Temperature", int, std::nullopt)                         \
    SINGLE(crsVignetteAmount, crs, "VignetteAmount", int, std::nullopt)                   \
    SINGLE(crsVignetteMidpoint, crs, "VignetteMidpoint", int, std::nullopt)

// The GPS properties live in the Exif description.
#define XMP_GPS_TABLE(SINGLE, LIST, LANG, FIELD)                                       \
    SINGLE(exifGPSVersionID, exif, "GPSVersionID", QString, std::nullopt)              \
    SINGLE(exifGPSLatitude, exif, "GPSLatitude", QString, std::nullopt)                \
    SINGLE(exifGPSLongitude, exif, "GPSLongitude", QString, std::nullopt)              \
    SINGLE(exifGPSAltitudeRef, exif, "GPSAltitudeRef", int, std::nullopt)              \
    SINGLE(exifGPSAltitude, exif, "GPSAltitude", xmpRational, std::nullopt)            \
    SINGLE(exifGPSTimeStamp, exif, "GPSTimeStamp", xmpDateTime, std::nullopt)          \
    SINGLE(exifGPSSatellites, exif, "GPSSatellites", QString, std::nullopt)            \
    SINGLE(exifGPSStatus, exif, "GPSStatus", QString, std::nullopt)                    \
    SINGLE(exifGPSMeasureMode, exif, "GPSMeasureMode", QString, std::nullopt)          \
    SINGLE(exifGPSDOP, exif, "GPSDOP", xmpRational, std::nullopt)                      \
    SINGLE(exifGPSSpeedRef, exif, "GPSSpeedRef", QString, std::nullopt)                \
    SINGLE(exifGPSSpeed, exif, "GPSSpeed", xmpRational, std::nullopt)                  \
    SINGLE(exifGPSTrackRef, exif, "GPSTrackRef", QString, std::nullopt)                \
    SINGLE(exifGPSTrack, exif, "GPSTrack", xmpRational, std::nullopt)                  \
    SINGLE(exifGPSImgDirectionRef, exif, "GPSImgDirectionRef", QString, std::nullopt)  \
    SINGLE(exifGPSImgDirection, exif, "GPSImgDirection", xmpRational, std::nullopt)    \
    SINGLE(exifGPSMapDatum, exif, "GPSMapDatum", QString, std::nullopt)                \
    SINGLE(exifGPSDestLatitude, exif, "GPSDestLatitude", QString, std::nullopt)        \
    SINGLE(exifGPSDestLongitude, exif, "GPSDestLongitude", QString, std::nullopt)      \
    SINGLE(exifGPSDestBearingRef, exif, "GPSDestBearingRef", QString, std::nullopt)    \
    SINGLE(exifGPSDestBearing, exif, "GPSDestBearing", xmpRational, std::nullopt)      \
    SINGLE(exifGPSDestDistanceRef, exif, "GPSDestDistanceRef", QString, std::nullopt)  \
    SINGLE(exifGPSDestDistance, exif, "GPSDestDistance", xmpRational, std::nullopt)    \
    SINGLE(exifGPSProcessingMethod, exif, "GPSProcessingMethod", QString, std::nullopt) \
    SINGLE(exifGPSAreaInformation, exif, "GPSAreaInformation", QString, std::nullopt)  \
    SINGLE(exifGPSDifferential, exif, "GPSDifferential", int, std::nullopt)

// tiff:DateTime keeps the TIFF text form and has an accessor of its own
// (see XMP_OWN_SHAPES).
#define XMP_TIFF_TABLE(SINGLE, LIST, LANG, FIELD)                                                 \
    SINGLE(tiffImageWidth, tiff, "ImageWidth", int, std::nullopt)                                 \
    SINGLE(tiffImageLength, tiff, "ImageLength", int, std::nullopt)                               \
    LIST(tiffBitsPerSample, tiff, "BitsPerSample", int, Seq, std::nullopt)                        \
    SINGLE(tiffCompression, tiff, "Compression", int, std::nullopt)                               \
    SINGLE(tiffPhotometricInterpretation, tiff, "PhotometricInterpretation", int, std::nullopt)   \
    SINGLE(tiffOrientation, tiff, "Orientation", int, std::nullopt)                               \
    SINGLE(tiffSamplesPerPixel, tiff, "SamplesPerPixel", int, std::nullopt)                       \
    SINGLE(tiffPlanarConfiguration, tiff, "PlanarConfiguration", int, std::nullopt)               \
    LIST(tiffYCbCrSubSampling, tiff, "YCbCrSubSampling", int, Seq, std::nullopt)                  \
    SINGLE(tiffYCbCrPositioning, tiff, "YCbCrPositioning", int, std::nullopt)                     \
    SINGLE(tiffXResolution, tiff, "XResolution", xmpRational, std::nullopt)                       \
    SINGLE(tiffYResolution, tiff, "YResolution", xmpRational, std::nullopt)                       \
    SINGLE(tiffResolutionUnit, tiff, "ResolutionUnit", int, std::nullopt)                         \
    LIST(tiffTransferFunction, tiff, "TransferFunction", int, Seq, std::nullopt)                  \
    LIST(tiffWhitePoint, tiff, "WhitePoint", xmpRational, Seq, std::nullopt)                      \
    LIST(tiffPrimaryChromaticities, tiff, "PrimaryChromaticities", xmpRational, Seq, std::nullopt) \
    LIST(tiffYCbCrCoefficients, tiff, "YCbCrCoefficients", xmpRational, Seq, std::nullopt)        \
    LIST(tiffReferenceBlackWhite, tiff, "ReferenceBlackWhite", xmpRational, Seq, std::nullopt)    \
    LANG(tiffImageDescription, tiff, "ImageDescription", QString, Alt)                            \
    SINGLE(tiffMake, tiff, "Make", QString, std::nullopt)                                         \
    SINGLE(tiffModel, tiff, "Model", QString, std::nullopt)                                       \
    SINGLE(tiffSoftware, tiff, "Software", QString, std::nullopt)                                 \
    LANG(tiffCopyright, tiff, "Copyright", QString, Alt)

// All tables in one, for the declarations and the definitions.
#define XMP_ALL_TABLES(SINGLE, LIST, LANG, FIELD)  \
    XMP_DC_TABLE(SINGLE, LIST, LANG, FIELD)        \
    XMP_BASIC_TABLE(SINGLE, LIST, LANG, FIELD)     \
    XMP_EXIF_TABLE(SINGLE, LIST, LANG, FIELD)      \
    XMP_CRS_TABLE(SINGLE, LIST, LANG, FIELD)       \
    XMP_GPS_TABLE(SINGLE, LIST, LANG, FIELD)       \
    XMP_TIFF_TABLE(SINGLE, LIST, LANG, FIELD)

// The accessors of a shape of their own, with their value types.
#define XMP_OWN_SHAPES(ONE)            \
    ONE(xmpBJJobRef, QList<SJobRef>)   \
    ONE(tiffDateTime, xmpDateTime)
