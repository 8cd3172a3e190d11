// Base of every colour transform: one vector in, one vector out, with the
// generic walks over matrices of colours and interleaved images.
#pragma once

#include "VDMatrix.h"
#include "VDObject.h"
#include "VDProgress.h"
#include "VDVector.h"

class VDDataBase;

class VDTrafo : public VDObject
{
public:
    enum
    {
        kParamCount = 7
    };

    VDTrafo();

    VDCastBase* Cast(const char* className) override;
    const char* ClassName() const override;
    ~VDTrafo() override;
    int32_t Release() override;

    virtual int GetVersion() const;
    virtual int GetSrcChannels() const;
    virtual int GetDstChannels(int fallback) const;
    virtual int GetSrcType() const;
    virtual int GetDstType(int srcType) const;
    virtual bool AcceptsType(int signature) const;
    // Through created a transform may hand back an object it made for the
    // caller, who then destroys it.
    virtual VDVector TransformVector(const VDVector& source, VDObject** created);
    virtual VDVector Transform(const VDVector& source);
    // One colour per column, all in the source matrix's signature.
    virtual VDMatrix TransformMatrix(const VDMatrix& source, VDProgress* progress);
    virtual void TransformData(const VDVectorData& in, VDVectorData& out);
    virtual void TransformMatrixData(const VDMatrixData& in, VDMatrixData& out, VDProgress* progress);
    virtual void ReadFromDB(const VDDataBase& db);
    virtual void WriteToDB(VDDataBase& db);
    virtual int GetParam(int index) const;
    // index -1 sets all seven; indices outside 0..6 are ignored.
    virtual void SetParam(int index, int value);
    virtual bool CanTransform8Bit() const;
    // Interleaved samples: GetSrcChannels() samples then srcExtra more per
    // source pixel, GetDstChannels(0) then dstExtra (left untouched) per
    // destination pixel; rows follow each other without gaps.
    virtual void TransformImage8(int width, int height, const unsigned char* src, unsigned char* dst,
                                 int srcExtra, int dstExtra, VDProgress* progress);
    // Transforms count pixels: channel k of pixel p is read at src[k] + p * srcStep[k]
    // and written at dst[k] + p * dstStep[k].
    virtual void TransformPixels8(int count, const unsigned char* const* src, unsigned char* const* dst,
                                  const int* srcStep, const int* dstStep, VDProgress* progress);
    virtual bool CanTransform16Bit() const;
    virtual void TransformImage16(int width, int height, const unsigned short* src, unsigned short* dst,
                                  int srcExtra, int dstExtra, VDProgress* progress);
    virtual void TransformPixels16(int count, const unsigned short* const* src, unsigned short* const* dst,
                                   const int* srcStep, const int* dstStep, VDProgress* progress);
    // The conversion proper; the base is the identity.
    virtual VDVector ConvertVector(const VDVector& source, VDObject** created);

private:
    int params[kParamCount];
};

// Base of transforms between colour-space types: channel counts follow from
// the signatures.
class VDColorTypeTrafo : public VDTrafo
{
public:
    int GetSrcChannels() const override;
    int GetDstChannels(int fallback) const override;
    bool AcceptsType(int signature) const override;
};
